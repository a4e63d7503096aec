#include "shared/testing/GameDir.h"

#include <QBuffer>
#include <QFile>
#include <QImage>

#include <cstdlib>

namespace kx::test {

void GameDir::touchProgram(const std::string& rel) const {
    write(rel, "#!/bin/false\n");
    QFile::setPermissions(QString::fromStdString(file(rel)),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

std::string buildDir() {
    const char* d = std::getenv("KX_BUILD_DIR");
    return d && *d ? d : KX_DEFAULT_BUILD_DIR;
}

std::string sourceDir() {
    const char* d = std::getenv("KX_SOURCE_DIR");
    return d && *d ? d : KX_DEFAULT_SOURCE_DIR;
}

std::string pictureBytes(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

} // namespace kx::test
