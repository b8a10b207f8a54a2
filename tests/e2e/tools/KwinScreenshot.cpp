// kwin-screenshot FILE.png: the whole workspace of the KWin on the session bus, in device
// pixels, through KWin's ScreenShot2 interface (KWin run with its permission checks off).
#include <QCoreApplication>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>
#include <QImage>
#include <QVariantMap>
#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: kwin-screenshot FILE.png\n");
        return 2;
    }
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        std::perror("pipe");
        return 1;
    }
    QDBusInterface kwin("org.kde.KWin", "/org/kde/KWin/ScreenShot2", "org.kde.KWin.ScreenShot2");
    const QVariantMap options{{"native-resolution", true}, {"include-cursor", false}};
    // The call blocks until KWin replies with the picture's measurements; the pixels themselves
    // come through the pipe, which is read only afterwards.
    const QDBusReply<QVariantMap> reply = kwin.call(
        "CaptureWorkspace", options, QVariant::fromValue(QDBusUnixFileDescriptor(pipeFds[1])));
    // QDBusUnixFileDescriptor holds a duplicate, so this end is still open here. Left open, it
    // would keep the read loop below from ever reaching end of file.
    close(pipeFds[1]);
    if (!reply.isValid()) {
        std::fprintf(stderr, "kwin-screenshot: %s\n", qPrintable(reply.error().message()));
        return 1;
    }
    QByteArray data;
    char chunk[65536];
    for (ssize_t n; (n = read(pipeFds[0], chunk, sizeof chunk)) > 0;) {
        data.append(chunk, n);
    }
    close(pipeFds[0]);
    const QVariantMap result = reply.value();
    const int width = result.value("width").toInt();
    const int height = result.value("height").toInt();
    const int stride = result.value("stride").toInt();
    const auto format = static_cast<QImage::Format>(result.value("format").toInt());
    // A missing width or height converts to 0 and is refused here, as is a transfer that broke off
    // early: 1080 rows with a stride of 7680 need 8294400 bytes.
    if (width <= 0 || height <= 0 || data.size() < qsizetype(stride) * height) {
        std::fprintf(stderr, "kwin-screenshot: %dx%d, %lld bytes\n", width, height,
                     static_cast<long long>(data.size()));
        return 1;
    }
    // The image uses the bytes in place without copying them, so data must outlive it. The stride
    // is passed because rows may be padded.
    const QImage image(reinterpret_cast<const uchar*>(data.constData()), width, height, stride,
                       format);
    // RGB32 has no alpha, so the PNG comes out opaque.
    return image.convertToFormat(QImage::Format_RGB32).save(argv[1], "PNG") ? 0 : 1;
}
