#pragma once
// Texts the main window keeps in the settings between runs (the last folder
// and filter of a file dialog), shared by its palette and export files.

#include <QFileInfo>
#include <QSettings>
#include <QString>

inline QString storedText(const QString& key, const QString& fallback)
{
    return QSettings().value(key, fallback).toString();
}

inline void storeText(const QString& key, const QString& value)
{
    QSettings().setValue(key, value);
}

// The absolute folder of a chosen file.
inline QString folderOf(const QString& fileName) { return QFileInfo(fileName).absolutePath(); }
