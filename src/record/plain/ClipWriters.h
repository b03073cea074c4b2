#pragma once

#include "record/plain/ClipWriter.h"

namespace record {

std::unique_ptr<ClipWriter> createVideoClipWriter(ClipFormat format); // Mp4 or WebM
std::unique_ptr<ClipWriter> createGifClipWriter();

} // namespace record
