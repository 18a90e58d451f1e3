/*
 * Lists libavcodec's video encoders by name, walking its codec registry with an opaque iterator
 * until it returns null.
 */
#include "utils/video/VideoCodecs.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

void listVideoCodecs(QString& /*error*/, QList<QPair<QString, QString>>& codecs)
{
    void* it = nullptr;
    while (const AVCodec* codec = av_codec_iterate(&it)) {
        if (codec->type == AVMEDIA_TYPE_VIDEO && av_codec_is_encoder(codec))
            codecs.append(qMakePair(QString::fromLatin1(codec->name), QString()));
    }
}
