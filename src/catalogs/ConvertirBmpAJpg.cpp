/*
 * Converts a bitmap file to a JPEG in guarded steps, each of which must succeed before the next
 * begins. The header is parsed by hand first, because its size and depth decide the pixel format,
 * a trial allocation and whether the file is long enough to decode. Only then does Qt read,
 * convert and write the picture. The path helpers place the numbered work files under the program
 * folder.
 */
#include "catalogs/ConvertirBmpAJpg.h"

#include <optional>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QtEndian>

#include "core/CarpetaPrograma.h"
#include "core/Dialogos.h"

using namespace Qt::StringLiterals;

namespace {

const QString tituloError = u"Error encountered!"_s;

struct Cabecera
{
    int ancho = 0;
    int alto = 0;
    int bits = 0;
    bool completa = false; // the pixel data the header announces is all there
};

// The bitmap header, as the imaging library reads it before loading anything.
std::optional<Cabecera> LeerCabecera(const QString& ruta)
{
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly))
        return std::nullopt;
    // 54 bytes are the 14 of the file header plus the 40 of the usual information header; 26 is
    // the least that holds the old 12-byte one, whose last field ends there.
    const QByteArray datos = archivo.read(54);
    if (datos.size() < 26 || !datos.startsWith("BM"))
        return std::nullopt;
    const auto u16 = [&](int en) {
        return int(qFromLittleEndian<quint16>(datos.constData() + en));
    };
    const auto i32 = [&](int en) { return qFromLittleEndian<qint32>(datos.constData() + en); };
    const quint32 desplazamiento = qFromLittleEndian<quint32>(datos.constData() + 10);
    const quint32 tamanoCabecera = qFromLittleEndian<quint32>(datos.constData() + 14);
    Cabecera cabecera;
    qint64 compresion = 0;
    if (tamanoCabecera == 12) {
        cabecera.ancho = u16(18);
        cabecera.alto = u16(20);
        cabecera.bits = u16(24);
    } else if (tamanoCabecera >= 40 && datos.size() >= 54) {
        cabecera.ancho = i32(18);
        cabecera.alto = i32(22);
        cabecera.bits = u16(28);
        compresion = qFromLittleEndian<quint32>(datos.constData() + 30);
    } else {
        return std::nullopt;
    }
    // A negative height marks rows stored from the top down; only the number of rows matters here.
    if (cabecera.alto < 0)
        cabecera.alto = -cabecera.alto;
    if (cabecera.ancho <= 0 || cabecera.alto <= 0
        || !QList<int>{1, 4, 8, 16, 24, 32}.contains(cabecera.bits))
        return std::nullopt;
    // Compressed bitmaps have no fixed size to check; their reader tells.
    const qint64 fila = ((qint64(cabecera.ancho) * cabecera.bits + 31) / 32) * 4;
    // Rows are padded to 4 bytes: 10 pixels of 24 bits are 240 bits, (240 + 31) / 32 = 8 words, so
    // 32 bytes. The 64-bit product keeps large dimensions from overflowing.
    cabecera.completa = compresion != 0 || archivo.size() >= desplazamiento + fila * cabecera.alto;
    return cabecera;
}

void Avisar(const QString& texto)
{
    MsgBox(texto, Botones::Aceptar, Icono::Ninguno, tituloError);
}

} // namespace

QString CarpetaImagenes()
{
    return RutaPrograma(u"imagenes"_s);
}

QString ArchivoImagen(int numero, const QString& extension)
{
    return CarpetaImagenes() + u"/imagen%1.%2"_s.arg(numero).arg(extension);
}

void AsegurarCarpeta(const QString& ruta)
{
    if (!QFileInfo(ruta).isDir())
        QDir().mkpath(ruta);
}

bool ConvertirBmpAJpg(const QString& bmp, const QString& jpg)
{
    // A failed conversion must not leave an older picture to be taken for this one.
    QFile::remove(jpg);
    const std::optional<Cabecera> cabecera = LeerCabecera(bmp);
    if (!cabecera) {
        Avisar(u"Cannot find file"_s);
        AsegurarCarpeta(CarpetaImagenes());
        return false;
    }
    const int bits = cabecera->bits >= 16 ? 24 : cabecera->bits;
    const QImage::Format formato = bits == 24 ? QImage::Format_RGB888 : QImage::Format_Indexed8;
    // A trial picture of the final size, dropped at once: it is null when the memory cannot be
    // had, which tells that case apart from an unreadable file.
    if (QImage(cabecera->ancho, cabecera->alto, formato).isNull()) {
        Avisar(u"Not enough memory"_s);
        return false;
    }
    QImageReader lector(bmp, "bmp");
    QImage imagen = cabecera->completa ? lector.read() : QImage();
    if (imagen.isNull()) {
        Avisar(u"Cannot load file"_s);
        return false;
    }
    // 1 bit widened to 8; 4 and 8 bits come as 8-bit indexed pictures already.
    imagen = imagen.convertToFormat(formato);
    QImageWriter escritor(jpg, "jpeg");
    escritor.setQuality(calidadJpg);
    if (imagen.isNull() || !escritor.write(imagen)) {
        // A write that stops halfway can leave part of a file behind.
        QFile::remove(jpg);
        return false;
    }
    return true;
}
