/*
 * Tests how product pictures are converted from bitmap to JPEG, taken into numbered slots, saved,
 * renamed and removed, using a test database and the product window itself. Synthetic bitmaps go
 * through ConvertirBmpAJpg and the results are read back from disk. In the window tests the
 * fixture seeds two products, DialogosGuionados answers the dialogs, and the outcome is checked in
 * the slots and in the fotoproducto row. Slots and capture share the globals of modModulo, which
 * is why several tests check that ValorDialogo2 is back at 0. Abrir has to run before a test
 * touches ventana or R().
 */
#include <memory>

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTimer>
#include <QtEndian>

#include "catalogs/ConvertirBmpAJpg.h"
#include "catalogs/FotosProducto.h"
#include "catalogs/FrmCapturaImagen.h"
#include "catalogs/FrmProductos.h"
#include "catalogs/RanurasImagen.h"
#include "core/CargarDatos.h"
#include "core/actualizacion/PasosActualizacion.h"
#include "core/db/ConjuntoDatos.h"
#include "core/modModulo.h"
#include "core/ventanas/RegistroVentanas.h"
#include "platform/Camara.h"
#include "support/ActivarVentana.h"
#include "support/Ayudas.h"
#include "support/BaseDePrueba.h"
#include "support/DialogosGuionados.h"
#include "support/EntornoDePrueba.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

// An uncompressed Windows bitmap of `bits` per pixel, a gradient with a grey palette.
QByteArray Bitmap(int ancho, int alto, int bits)
{
    // Only depths up to 8 bits carry a palette, of 4 bytes per colour. The pixels therefore start
    // at byte 54 for 24 bits, but at 54 + 1024 = 1078 for 8 bits.
    const int colores = bits <= 8 ? 1 << bits : 0;
    // Rows are padded to a multiple of 4 bytes, as the format requires. At 37 pixels and 24 bits
    // that is 888 bits, rounded up to 28 groups of 32, so 112 bytes hold 111 bytes of pixels.
    const int fila = ((ancho * bits + 31) / 32) * 4;
    const quint32 desplazamiento = 14 + 40 + 4 * colores;
    QByteArray b(desplazamiento + fila * alto, '\0');
    char* d = b.data();
    // Header fields are little-endian whatever the machine. Those not written below stay 0 from
    // the fill, among them the compression field, where 0 means plain pixels.
    const auto u16 = [&](int en, quint16 v) { qToLittleEndian(v, d + en); };
    const auto u32 = [&](int en, quint32 v) { qToLittleEndian(v, d + en); };
    d[0] = 'B';
    d[1] = 'M';
    u32(2, b.size());
    u32(10, desplazamiento);
    u32(14, 40);
    u32(18, ancho);
    // A positive height means that the first stored row is the bottom one, so y counts upwards in
    // the loop below.
    u32(22, alto);
    u16(26, 1);
    u16(28, bits);
    u32(34, fila * alto);
    for (int i = 0; i < colores; ++i) {
        // Spreads the greys from 0 to 255: with 16 colours entry i gets 17 * i, with 2 colours
        // there is just black and white.
        const int gris = colores > 1 ? i * 255 / (colores - 1) : 0;
        d[54 + 4 * i] = d[55 + 4 * i] = d[56 + 4 * i] = char(gris);
    }
    for (int y = 0; y < alto; ++y)
        for (int x = 0; x < ancho; ++x) {
            char* p = d + desplazamiento + y * fila;
            // Stays below 255 because x + y is at most ancho + alto - 2: the last pixel of a 37 by
            // 23 picture gets 58 * 255 / 60 = 246.
            const int valor = (x + y) * 255 / (ancho + alto);
            // Below 8 bits several pixels share a byte, the leftmost in the highest bits, so they
            // are ORed into the zeroed buffer. At 1 bit the gradient gives way to squares of 4 by
            // 4 pixels. At 16 bits valor >> 3 is at most 31 and fills just the low five bits. At
            // 24 and 32 bits each colour byte is 40 above the one before and may wrap, while a
            // fourth byte is 255.
            if (bits == 1)
                p[x / 8] |= char(((x / 4 + y / 4) % 2) << (7 - x % 8));
            else if (bits == 4)
                p[x / 2] |= char((valor >> 4) << (x % 2 ? 0 : 4));
            else if (bits == 8)
                p[x] = char(valor);
            else if (bits == 16)
                u16(desplazamiento + y * fila + 2 * x, quint16(valor >> 3));
            else
                for (int c = 0; c < bits / 8; ++c)
                    p[x * (bits / 8) + c] = char(c == 3 ? 255 : valor + 40 * c);
        }
    return b;
}

// When the file cannot be opened, ASSERT_TRUE leaves only this function; the calling test goes on
// with the failure recorded. Existing content is replaced, and the destructor closes the file, so
// the next reader finds the bytes written.
void Escribir(const QString& ruta, const QByteArray& bytes)
{
    QFile archivo(ruta);
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    archivo.write(bytes);
}

QByteArray Leer(const QString& ruta)
{
    QFile archivo(ruta);
    return archivo.open(QIODevice::ReadOnly) ? archivo.readAll() : QByteArray();
}

// Asks ImageMagick's identify for the quality it estimates. If the program cannot be started the
// string is empty, and the caller's toInt reports that through its flag.
QString CalidadJpg(const QString& ruta)
{
    QProcess identify;
    identify.start(u"identify"_s, {u"-format"_s, u"%Q"_s, ruta});
    identify.waitForFinished(20000);
    return QString::fromUtf8(identify.readAllStandardOutput()).trimmed();
}

// Joins title and text of each dialog seen, in order, so that a failed expectation can say what
// came up.
std::vector<std::string> Textos(const DialogosGuionados& guion)
{
    std::vector<std::string> textos;
    for (const DialogosGuionados::Visto& visto : guion.Vistos())
        textos.push_back((visto.titulo + u" | "_s + visto.texto).toStdString());
    return textos;
}

} // namespace

TEST(ConvertirBmpAJpgTest, CadaProfundidadDaUnJpgDeCalidad70)
{
    QDir().mkpath(CarpetaImagenes());
    for (int bits : {1, 4, 8, 16, 24, 32}) {
        SCOPED_TRACE(bits);
        const QString bmp = ArchivoImagen(1, u"bmp"_s);
        const QString jpg = ArchivoImagen(1, u"jpg"_s);
        // With an odd width of 37, each depth below 32 bits needs padding at the end of its rows,
        // so the converter meets padded rows as well as full ones.
        Escribir(bmp, Bitmap(37, 23, bits));
        // No answers are scripted, because a successful conversion must not open a dialog.
        DialogosGuionados guion;
        EXPECT_TRUE(ConvertirBmpAJpg(bmp, jpg));
        EXPECT_TRUE(guion.Vistos().empty());
        QImageReader lector(jpg);
        EXPECT_EQ(lector.format(), "jpeg");
        const QImage imagen = lector.read();
        EXPECT_EQ(imagen.size(), QSize(37, 23));
        bool numero = false;
        const int calidad = CalidadJpg(jpg).toInt(&numero);
        EXPECT_TRUE(numero);
        // identify works the quality out from the quantisation tables instead of reading a stored
        // number, hence the margin of 2.
        EXPECT_NEAR(calidad, 70, 2);
    }
}

TEST(ConvertirBmpAJpgTest, LosProblemasSeAvisanYNoDejanJpg)
{
    const QString bmp = ArchivoImagen(2, u"bmp"_s);
    const QString jpg = ArchivoImagen(2, u"jpg"_s);
    struct Caso
    {
        const char* nombre;
        std::optional<QByteArray> contenido; // nothing: no file
        const char* mensaje;
        bool creaCarpeta;
    };
    // Keeps the headers and 100 bytes of pixels, less than the first row of 40 * 3 = 120 bytes.
    // The file still passes for a bitmap and fails only when its pixels are loaded, which gives a
    // different message from a missing file or foreign content.
    QByteArray cortado = Bitmap(40, 40, 24);
    cortado.truncate(54 + 100);
    const std::vector<Caso> casos{
        {"sin archivo", std::nullopt, "Cannot find file", true},
        {"no es un bitmap", QByteArray("\xFF\xD8\xFF no soy un bmp"), "Cannot find file", true},
        {"cortado tras la cabecera", cortado, "Cannot load file", false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Each case starts without the folder. In the first one nothing here creates it again, so
        // ConvertirBmpAJpg has to do it for creaCarpeta to hold.
        QDir(CarpetaImagenes()).removeRecursively();
        if (caso.contenido) {
            QDir().mkpath(CarpetaImagenes());
            Escribir(bmp, *caso.contenido);
            // This earlier JPEG has to be gone after the failure, or it could pass for the result
            // of the conversion.
            Escribir(jpg, "un jpg anterior");
        }
        DialogosGuionados guion{Respuesta::Aceptar};
        EXPECT_FALSE(ConvertirBmpAJpg(bmp, jpg));
        ASSERT_EQ(guion.Vistos().size(), 1u);
        EXPECT_EQ(guion.Vistos()[0].texto, QString::fromUtf8(caso.mensaje));
        EXPECT_EQ(guion.Vistos()[0].titulo, u"Error encountered!"_s);
        EXPECT_EQ(guion.Vistos()[0].botones, Botones::Aceptar);
        EXPECT_FALSE(QFile::exists(jpg));
        EXPECT_TRUE(QDir(CarpetaImagenes()).exists() || !caso.creaCarpeta);
    }
}

// Members are destroyed in reverse order, so bd outlives the session and the window that depend on
// it. The window is not built in SetUp: a test first arranges its data and then calls Abrir.
class ImagenesProductoTest : public ::testing::Test
{
protected:
    BaseDePrueba bd{VersionActual};
    Conexion& c = bd.ConexionPrueba();
    std::unique_ptr<SesionDePrueba> sesion;
    std::unique_ptr<FrmProductos> ventana;
    QString foto = QDir(CarpetaProgramaDePrueba()).filePath(u"foto.png"_s);

    void SetUp() override
    {
        clsPermisosUsuario usuario = SesionDePrueba::UsuarioDePrueba();
        usuario.Costos = usuario.Existencias = 1;
        usuario.Producto.Consultar = usuario.Producto.Crear = usuario.Producto.Modificar = 1;
        sesion = std::make_unique<SesionDePrueba>(bd, usuario);
        // The seeding comes before CargarDatos, and tests that change dato later call CargarDatos
        // again so that the new value counts.
        Sembrar(c,
                {u"DELETE FROM producto"_s, u"DELETE FROM almacen"_s, u"DELETE FROM fotoproducto"_s,
                 u"UPDATE dato SET Valor='' WHERE Dato='CamposProductos'"_s});
        for (const QString& codigo : {u"A0001"_s, u"A0002"_s})
            ASSERT_TRUE(c.Ejecutar(u"INSERT INTO producto (Codigo_producto, Nombre_producto, "
                                   "Categoria_producto, C_barras_producto, P1_producto) "
                                   "VALUES (?, ?, 'Producto', ?, 10)"_s,
                                   {codigo, u"NOMBRE "_s + codigo, codigo + u"9"_s}));
        ASSERT_TRUE(c.Ejecutar(u"INSERT INTO almacen (Codigo) VALUES ('A0001'), ('A0002')"_s));
        CargarDatos();
        modModulo::DecMoneda = 2;
        modModulo::DecCant = 3;
        modModulo::DecPorc = 1;
        // Whatever opens FrmUsuario runs this function instead, which shows nothing and leaves
        // EstadoDialogo at 0.
        RegistroVentanas::Registrar(u"FrmUsuario"_s, [] { modModulo::EstadoDialogo = 0; });
        // The size of 64 by 48 identifies this picture in later checks, for instance against the
        // 20 by 10 one that another test stores.
        QImage imagen(64, 48, QImage::Format_RGB32);
        imagen.fill(Qt::darkCyan);
        ASSERT_TRUE(imagen.save(foto, "PNG"));
    }

    void TearDown() override { ventana.reset(); }

    void Abrir()
    {
        ventana = std::make_unique<FrmProductos>(c);
        ventana->resize(1000, 700);
        ASSERT_TRUE(ActivarVentana(*ventana));
    }

    void NoFotos(const QString& valor)
    {
        ASSERT_TRUE(c.Ejecutar(u"UPDATE dato SET Valor=? WHERE Dato='NoFotos'"_s, {valor}));
        CargarDatos();
    }

    // Returns an invalid QVariant when the query fails or finds no row, so isValid() tells a
    // missing row from a stored value.
    QVariant Guardada(const QString& codigo)
    {
        ConjuntoDatos rs;
        if (!rs.Abrir(c,
                      u"SELECT Imagen1 FROM fotoproducto WHERE Codigo_fotoproducto='"_s + codigo
                          + u"'"_s)
            || rs.Eof())
            return {};
        return rs.Campo(0);
    }
    int Filas()
    {
        ConjuntoDatos rs;
        rs.Abrir(c, u"SELECT COUNT(*) FROM fotoproducto"_s);
        return rs.Campo(0).toInt();
    }

    // Slot 1 takes `archivo` through the file source (NoFotos 1).
    void DesdeArchivo(const QString& archivo)
    {
        DialogosGuionados guion;
        // One answer is enough for one marked slot; with more marks, each slot asks for its own
        // file.
        guion.ResponderArchivo(archivo);
        ventana->Imagenes->CmbImagen_Click(0);
        EXPECT_EQ(guion.Vistos().size(), 1u);
    }
    // Usable only after Abrir, since it goes through the window.
    RanurasImagen& R() { return *ventana->Imagenes; }
};

TEST_F(ImagenesProductoTest, NoFotosMarcaLasRanurasQueDiceYCancelarNoCargaNada)
{
    Abrir();
    struct Caso
    {
        QString noFotos;
        int dialogos; // the first cancels
    };
    // Cancelling the first dialog ends the round, so 3 and 9 show one dialog just as 1 does. Zero,
    // a negative number and a text mark nothing, and then no dialog opens.
    for (const Caso& caso : std::vector<Caso>{
             {u"1"_s, 1}, {u"3"_s, 1}, {u"9"_s, 1}, {u"0"_s, 0}, {u"-2"_s, 0}, {u"tres"_s, 0}}) {
        SCOPED_TRACE(caso.noFotos.toStdString());
        NoFotos(caso.noFotos);
        DialogosGuionados guion;
        guion.ResponderArchivo(std::nullopt);
        R().CmbImagen_Click(0);
        EXPECT_EQ(int(guion.Vistos().size()), caso.dialogos);
        for (int i = 1; i <= 5; ++i) {
            EXPECT_FALSE(R().Marcada(i));
            EXPECT_TRUE(R().Imagen(i).isNull());
        }
        EXPECT_EQ(modModulo::ValorDialogo2, 0);
        EXPECT_EQ(qobject_cast<QComboBox*>(ventana->CmbImagen)->currentIndex(), -1);
    }

    // The marks the user made are the ones filled; a file that is no picture leaves its slot.
    R().Img1_Click(1);
    // The last case left NoFotos at "tres", which marks nothing by itself, so the marks come from
    // clicks alone. ValorDialogo2 counts them: 1 and 3 make 2, a second click on 3 takes it off,
    // and 2 brings the count back to 2.
    R().Img1_Click(3);
    EXPECT_EQ(modModulo::ValorDialogo2, 2);
    R().Img1_Click(3);
    R().Img1_Click(2);
    EXPECT_EQ(modModulo::ValorDialogo2, 2);
    const QString basura = QDir(CarpetaProgramaDePrueba()).filePath(u"basura.jpg"_s);
    Escribir(basura, "no es una imagen");
    // The answers are used in slot order: the picture goes to slot 1, the unreadable file to slot
    // 2.
    DialogosGuionados guion;
    guion.ResponderArchivo(foto);
    guion.ResponderArchivo(basura);
    R().CmbImagen_Click(0);
    EXPECT_EQ(R().Imagen(1).size(), QSize(64, 48));
    EXPECT_TRUE(R().Imagen(2).isNull());
    // Both marks are cleared, also that of the slot whose file gave no picture.
    EXPECT_FALSE(R().Marcada(1) || R().Marcada(2));
    // The large view shows a slot only when it is clicked.
    EXPECT_TRUE(R().Img2->pixmap().isNull());
    R().Img1_Click(1);
    EXPECT_FALSE(R().Img2->pixmap().isNull());
    R().CmdEliminar_Click();
    EXPECT_TRUE(R().Imagen(1).isNull());
    EXPECT_TRUE(R().Img2->pixmap().isNull());
    EXPECT_EQ(modModulo::ValorDialogo2, 0);
}

TEST_F(ImagenesProductoTest, ElDispositivoRecibeElIntervaloYElModo)
{
    // Written and loaded before Abrir, because the window has its interval text from the moment it
    // opens.
    Sembrar(
        c,
        {u"DELETE FROM dato WHERE Dato='IntervaloFotos'"_s,
         u"INSERT INTO dato (Dato, Valor, Descripcion) VALUES ('IntervaloFotos', '2.5', '')"_s});
    CargarDatos();
    Abrir();
    EXPECT_EQ(R().TxtIntervalo->text(), u"2.5"_s);
    NoFotos(u"3"_s);
    struct Visto
    {
        double intervalo;
        int modo;
        int marcadas;
    };
    std::vector<Visto> vistos;
    // Stands in for the capture window and records the globals at the moment of the call. It fills
    // no slot, yet the marks must be gone once it returns, as the last check of the test shows.
    R().PonerCaptura([&](RanurasImagen& r) {
        vistos.push_back(
            {modModulo::ValorDialogo, modModulo::EstadoDialogo, int(modModulo::ValorDialogo2)});
        EXPECT_EQ(r.PrimeraMarcada(), 1);
    });
    // An empty text and one that is no number both count as an interval of 0. NoFotos 3 marks the
    // slots afresh in each round, so PrimeraMarcada is 1 every time.
    for (const QString& texto : {u"2.5"_s, u""_s, u"x"_s})
        R().TxtIntervalo->setText(texto), R().CmbImagen_Click(1);
    ASSERT_EQ(vistos.size(), 3u);
    EXPECT_EQ(vistos[0].intervalo, 2.5);
    EXPECT_EQ(vistos[1].intervalo, 0);
    EXPECT_EQ(vistos[2].intervalo, 0);
    EXPECT_EQ(vistos[0].modo, 11);
    EXPECT_EQ(vistos[0].marcadas, 3);
    EXPECT_EQ(R().PrimeraMarcada(), 0);
}

TEST_F(ImagenesProductoTest, GuardarRenombrarEliminarYCargar)
{
    // Without the folder, the first save cannot lean on one left by an earlier test.
    QDir(CarpetaImagenes()).removeRecursively();
    Abrir();
    ventana->CargarProducto(u"A0001"_s);
    EXPECT_TRUE(R().Imagen(1).isNull()); // no row
    DesdeArchivo(foto);
    {
        DialogosGuionados guion;
        ventana->EjecutarComando(Comando::Guardar);
        // The streamed part is evaluated only when the expectation fails, so front() is not
        // reached with an empty list.
        EXPECT_TRUE(guion.Vistos().empty()) << Textos(guion).front();
    }
    // The first picture of a new installation is stored.
    const QByteArray bytes = Guardada(u"A0001"_s).toByteArray();
    // The source was a PNG, so the JPEG start marker shows that the picture was converted on its
    // way to the table.
    EXPECT_TRUE(bytes.startsWith("\xFF\xD8"));
    EXPECT_EQ(QImage::fromData(bytes).size(), QSize(64, 48));

    // Loaded and saved again untouched: the same bytes, not encoded once more.
    ventana->CargarProducto(u"A0001"_s);
    EXPECT_EQ(R().Imagen(1).size(), QSize(64, 48));
    // A picture loaded with its product appears in the large view at once, whereas one taken from
    // a file waits for a click.
    EXPECT_FALSE(R().Img2->pixmap().isNull());
    ventana->EjecutarComando(Comando::Guardar);
    EXPECT_EQ(Guardada(u"A0001"_s).toByteArray(), bytes);

    // Renamed: under the new code only, bytes as they were.
    ventana->CargarProducto(u"A0001"_s);
    // Changing the code of a loaded product turns the next save into a rename, and the picture row
    // has to follow.
    ventana->CmbCodigo->setEditText(u"B0001"_s);
    ventana->EjecutarComando(Comando::Guardar);
    EXPECT_FALSE(Guardada(u"A0001"_s).isValid());
    EXPECT_EQ(Guardada(u"B0001"_s).toByteArray(), bytes);
    EXPECT_EQ(Filas(), 1);

    // Removed with E&liminar, then saved: no picture is left.
    ventana->CargarProducto(u"B0001"_s);
    // Eliminar works on the clicked slot, so the click comes first.
    R().Img1_Click(1);
    R().CmdEliminar_Click();
    ventana->EjecutarComando(Comando::Guardar);
    EXPECT_EQ(Filas(), 0);
    ventana->CargarProducto(u"B0001"_s);
    EXPECT_TRUE(R().Imagen(1).isNull());
    EXPECT_TRUE(R().Img2->pixmap().isNull());
}

TEST_F(ImagenesProductoTest, UnaConversionFallidaConservaLaImagenAnterior)
{
    ASSERT_TRUE(
        c.Ejecutar(u"INSERT INTO fotoproducto (Codigo_fotoproducto, Imagen1) VALUES (?, ?)"_s,
                   {u"A0001"_s, QByteArray("vieja")}));
    Abrir();
    ventana->CargarProducto(u"A0001"_s);
    EXPECT_TRUE(R().Imagen(1).isNull()); // not a picture: nothing shows
    DesdeArchivo(foto);
    // The work folder cannot be written: a file stands where it should be.
    QDir(CarpetaImagenes()).removeRecursively();
    // A plain file at the folder's path keeps the folder from being created, so the conversion has
    // nowhere to write.
    Escribir(CarpetaImagenes(), "estorbo");
    DialogosGuionados guion;
    // The number of dialogs is left open; only the title of the first is checked.
    guion.PermitirMas();
    ventana->EjecutarComando(Comando::Guardar);
    // Removed before the checks, so a failed ASSERT cannot leave it in the way of later tests.
    QFile::remove(CarpetaImagenes());
    EXPECT_EQ(Guardada(u"A0001"_s).toByteArray(), QByteArray("vieja"));
    ASSERT_FALSE(guion.Vistos().empty());
    EXPECT_EQ(guion.Vistos()[0].titulo, u"Error encountered!"_s);
}

TEST_F(ImagenesProductoTest, UnMegaDeJpgVaYVuelveIgual)
{
    QByteArray bytes(1024 * 1024, '\0');
    // 7919 is odd, so every run of 2048 bytes holds each byte value 8 times, zeros and quotes
    // included. A path that treats the picture as text would alter it.
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char((quint32(i) * 7919u) >> 3); // unsigned: the product passes INT_MAX
    bytes[0] = char(0xFF);
    bytes[1] = char(0xD8);
    FotosProducto fotos(c);
    ASSERT_TRUE(fotos.Reemplazar(u"A0001"_s, bytes));
    EXPECT_EQ(fotos.Leer(u"A0001"_s), bytes);
    EXPECT_EQ(fotos.Leer(u"A0002"_s), QByteArray());
    // Replacing with empty bytes removes the row instead of storing an empty picture.
    ASSERT_TRUE(fotos.Reemplazar(u"A0001"_s, QByteArray()));
    EXPECT_EQ(Filas(), 0);
}

TEST_F(ImagenesProductoTest, UnaInsercionFallidaConservaLaImagenAnterior)
{
    QByteArray vieja;
    {
        QImage imagen(20, 10, QImage::Format_RGB32);
        imagen.fill(Qt::red);
        QBuffer buffer(&vieja);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(imagen.save(&buffer, "JPEG"));
    }
    ASSERT_TRUE(
        c.Ejecutar(u"INSERT INTO fotoproducto (Codigo_fotoproducto, Imagen1) VALUES (?, ?)"_s,
                   {u"A0001"_s, vieja}));
    // Created after the old picture is in place, since from here on the server refuses each insert
    // into fotoproducto.
    ASSERT_TRUE(c.Ejecutar(u"CREATE TRIGGER sin_fotos BEFORE INSERT ON fotoproducto FOR EACH ROW "
                           "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='sin fotos'"_s))
        << c.UltimoError().Mensaje.toStdString();
    Abrir();
    ventana->CargarProducto(u"A0001"_s);
    EXPECT_EQ(R().Imagen(1).size(), QSize(20, 10));
    DesdeArchivo(foto);
    DialogosGuionados guion;
    guion.PermitirMas();
    ventana->EjecutarComando(Comando::Guardar);
    c.Ejecutar(u"DROP TRIGGER sin_fotos"_s);
    // The refused insert must not cost the old row: same bytes, and still a single row.
    EXPECT_EQ(Guardada(u"A0001"_s).toByteArray(), vieja);
    EXPECT_EQ(Filas(), 1);
    EXPECT_FALSE(guion.Vistos().empty());
}

TEST_F(ImagenesProductoTest, DesdeDispositivoUnCuadroEnLaRanura1YSeCierra)
{
    // One frame from a picture file, as a camera would give it.
    class UnCuadro : public Camara
    {
    public:
        explicit UnCuadro(QString archivo)
            : m_archivo(std::move(archivo))
        { }
        bool Conectar(QWidget*) override { return true; }
        void Desconectar() override { }
        QImage CuadroActual() override { return QImage(m_archivo); }
        QStringList Formatos() const override { return {}; }
        bool ElegirFormato(int) override { return false; }
        bool PuedeGrabar() const override { return false; }
        bool IniciarGrabacion(const QString&) override { return false; }
        void DetenerGrabacion() override { }

    private:
        QString m_archivo;
    } camara(foto);
    // camara is local to this test, so it is withdrawn below before it goes out of scope.
    Servicio<Camara>::Instalar(&camara);
    Abrir();
    NoFotos(u"1"_s);
    R().TxtIntervalo->setText(u"0"_s);
    // Stays at -1 if the queued function does not reach the capture, and the check for 1 then
    // fails.
    int estado = -1;
    // CmbImagen_Click(1) returns only when the modal window closes. The function is therefore
    // queued first and runs inside that window's event loop.
    QTimer::singleShot(0, [&] {
        auto* captura = qobject_cast<FrmCapturaImagen*>(QApplication::activeModalWidget());
        ASSERT_NE(captura, nullptr);
        // With one slot marked, a single frame completes the work: EstadoDialogo becomes 1 and the
        // window closes by itself.
        captura->MnuCapturarImagen->trigger();
        estado = modModulo::EstadoDialogo;
        // Still open: the test fails, the window goes.
        if (captura->isVisible())
            captura->reject();
    });
    R().CmbImagen_Click(1);
    Servicio<Camara>::Instalar(nullptr);
    EXPECT_EQ(estado, 1);
    EXPECT_EQ(R().Imagen(1).size(), QSize(64, 48));
    EXPECT_FALSE(R().Marcada(1));
    EXPECT_EQ(modModulo::ValorDialogo2, 0);
}
