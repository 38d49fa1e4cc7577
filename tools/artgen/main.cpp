// artgen: draws every picture of the application and writes them as PNG files into one folder.
// Everything is drawn from code with fixed seeds, so a rerun writes byte-identical files.
//
//     artgen resources/images

#include <QDir>
#include <QImageWriter>

#include <iostream>

#include "tools/artgen/Backgrounds.h"
#include "tools/artgen/Icons.h"

namespace {

bool writePng(const QDir& dir, const artgen::Picture& picture)
{
    QImageWriter writer(dir.filePath(picture.fileName), "png");
    // For PNG the quality is the inverse of the deflate effort: 0 packs hardest.
    writer.setQuality(0);
    if (!writer.write(picture.image)) {
        std::cerr << "artgen: cannot write " << picture.fileName.toStdString() << ": "
                  << writer.errorString().toStdString() << '\n';
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: artgen OUTDIR\n";
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(dir.path())) {
        std::cerr << "artgen: cannot create " << argv[1] << '\n';
        return 1;
    }
    bool ok = true;
    for (const artgen::Picture& picture : artgen::drawIcons()) ok = writePng(dir, picture) && ok;
    for (const artgen::Picture& picture : artgen::drawBackgrounds()) ok = writePng(dir, picture) && ok;
    return ok ? 0 : 1;
}
