// GIF pictures for tests of the viewer's picture reading: small files, and
// files that would cost Qt's decoder hundreds of megabytes, or seconds, for
// a few bytes. One table for the check that reads a file's structure
// (logic library) and for the reading through Qt (window library).
#pragma once

#include "maptools/PictureCheck.h"

#include <QByteArray>
#include <QSize>

#include <vector>

namespace GifPictures {

struct Case {
    const char *name;
    QByteArray gif;
    PictureCheck::Verdict verdict;
    QSize size; // the picture Qt reads; no size when refused
};

std::vector<Case> cases();

} // namespace GifPictures
