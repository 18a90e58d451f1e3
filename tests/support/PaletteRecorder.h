#pragma once
// Records every palette a palette dialog emits through its paletteChanged
// signal, from the recorder's construction on.
//
//   hmtest::PaletteRecorder recorder(&dialog);
//   dialog.recompute(false);
//   ASSERT_EQ(recorder.count(), 1u);
//   EXPECT_EQ(recorder.last().colors.size(), 256u);
//
// The emitter is any QObject with a signal
// paletteChanged(const Palette<unsigned int>&), so these helpers do not
// depend on the application library.

#include <QMetaObject>
#include <QObject>

#include <cstddef>
#include <vector>

#include "utils/palette/Palette.h"

namespace hmtest {

class PaletteRecorder {
public:
    template <typename Emitter> explicit PaletteRecorder(Emitter* emitter)
    {
        connection_ = QObject::connect(emitter, &Emitter::paletteChanged,
            [this](const Palette<unsigned int>& palette) { palettes.push_back(palette); });
    }
    ~PaletteRecorder() { QObject::disconnect(connection_); }
    PaletteRecorder(const PaletteRecorder&) = delete;
    PaletteRecorder& operator=(const PaletteRecorder&) = delete;

    std::size_t count() const { return palettes.size(); }
    const Palette<unsigned int>& last() const { return palettes.back(); }
    void clear() { palettes.clear(); }

    std::vector<Palette<unsigned int>> palettes;

private:
    QMetaObject::Connection connection_;
};

} // namespace hmtest
