/*
 * Follows a customer's picture between the fotocliente table, the image slots, the work files on
 * disk and the camera. Mostrar puts the stored picture into the slots, the tests change them by
 * file, camera or deletion, and Guardar writes the customer row and the picture in one
 * transaction. The stored bytes are then compared by MD5, so a re-encoding shows. The capture
 * window and the quick dialog report through globals of modModulo, and the installed camera
 * service is shared state that TearDown clears.
 */
#include <memory>

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "catalogs/Clientes.h"
#include "catalogs/ConvertirBmpAJpg.h"
#include "catalogs/FotosCliente.h"
#include "catalogs/FrmAltaCliente.h"
#include "catalogs/FrmCapturaImagen.h"
#include "catalogs/RanurasImagen.h"
#include "core/CargarDatos.h"
#include "core/actualizacion/PasosActualizacion.h"
#include "core/db/ConjuntoDatos.h"
#include "core/db/EjecutarEnTransaccion.h"
#include "core/modModulo.h"
#include "core/ventanas/RegistroVentanas.h"
#include "platform/Camara.h"
#include "support/Archivos.h"
#include "support/Ayudas.h"
#include "support/BaseDePrueba.h"
#include "support/DialogosGuionados.h"
#include "support/EntornoDePrueba.h"
#include "support/FotoDePrueba.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

// One frame, the same picture at every capture.
class CamaraDePrueba : public Camara
{
public:
    explicit CamaraDePrueba(QImage cuadro)
        : m_cuadro(std::move(cuadro))
    { }
    bool Conectar(QWidget*) override { return true; }
    void Desconectar() override { }
    QImage CuadroActual() override { return m_cuadro; }
    QStringList Formatos() const override { return {}; }
    bool ElegirFormato(int) override { return false; }
    bool PuedeGrabar() const override { return false; }
    bool IniciarGrabacion(const QString&) override { return false; }
    void DetenerGrabacion() override { }

private:
    QImage m_cuadro;
};

class ImagenesClienteTest : public ::testing::Test
{
protected:
    // Declared first: c refers to it and the session is built on it. Members are destroyed in
    // reverse order, so it outlives both.
    BaseDePrueba bd{VersionActual};
    Conexion& c = bd.ConexionPrueba();
    std::unique_ptr<SesionDePrueba> sesion;
    std::unique_ptr<QWidget> ventana;
    RanurasImagen* r = nullptr;
    // Saved by SetUp at 64x48, while the stored picture is 40x30, so the size of a slot's image
    // tells which of the two it holds.
    QString foto = QDir(CarpetaProgramaDePrueba()).filePath(u"cliente.png"_s);
    const QByteArray guardada = JpegRojo(40, 30);

    void SetUp() override
    {
        sesion = std::make_unique<SesionDePrueba>(bd);
        Sembrar(c,
                {u"DELETE FROM cliente"_s, u"DELETE FROM fotocliente"_s,
                 u"INSERT INTO cliente (Codigo_cliente, Nombre_cliente) VALUES "
                 "('C1', 'Uno')"_s});
        ASSERT_TRUE(
            c.Ejecutar(u"INSERT INTO fotocliente (codigo_fotocliente, Imagen1) VALUES ('C1', ?)"_s,
                       {guardada}));
        CargarDatos();
        QImage imagen(64, 48, QImage::Format_RGB32);
        imagen.fill(Qt::darkCyan);
        ASSERT_TRUE(imagen.save(foto, "PNG"));
        ventana = std::make_unique<QWidget>();
        ventana->resize(800, 500);
        r = ConstruirImagenesCliente(ventana.get(), DisenoImagenesCliente::Catalogo, 18);
    }

    void TearDown() override
    {
        ventana.reset();
        // The installed camera was a local of the test body, so the pointer is cleared before
        // another test can reach it.
        Servicio<Camara>::Instalar(nullptr);
    }

    void Mostrar(const QString& codigo)
    {
        Clientes clientes(*modModulo::Conexion);
        const auto ficha = clientes.CargarFicha(codigo);
        ASSERT_TRUE(ficha && *ficha);
        MostrarFotoCliente(*r, (*ficha)->imagen);
    }

    // The catalogue's save: the row, then the picture, in one unit of work.
    void Guardar(const QString& anterior, const QString& codigo)
    {
        Clientes clientes(*modModulo::Conexion);
        FotosCliente fotos(*modModulo::Conexion);
        const auto cargado = clientes.Cargar(anterior);
        ASSERT_TRUE(cargado && *cargado);
        DatosCliente datos = **cargado;
        datos.Codigo_cliente = codigo;
        // The bytes are made before the transaction opens, which keeps the file and JPEG work out
        // of it.
        const std::optional<QByteArray> bytes = BytesFotoCliente(*r, false);
        const ResultadoTransaccion hecho = EjecutarEnTransaccion(*modModulo::Conexion, [&] {
            // The && skips the picture when the row could not be changed, and the unit then
            // returns false.
            return bool(clientes.Modificar(datos, anterior, {}))
                && GuardarFotoCliente(fotos, codigo, bytes);
        });
        ASSERT_TRUE(hecho);
    }

    // Gives one string per row, such as "C1 | " and the hash. MySQL's MD5 and the helper below
    // both write lowercase hex, so the strings compare directly.
    std::vector<std::string> Guardadas()
    {
        return Filas(c,
                     u"SELECT codigo_fotocliente, MD5(Imagen1) FROM fotocliente "
                     "ORDER BY codigo_fotocliente"_s);
    }
    std::string Md5(const QByteArray& bytes)
    {
        return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toStdString();
    }
};

TEST_F(ImagenesClienteTest, LaGuardadaSeMuestraYVuelveIgualOSeMueveConElCodigo)
{
    Mostrar(u"C1"_s);
    EXPECT_EQ(r->Imagen(1).size(), QSize(40, 30));
    EXPECT_FALSE(r->Img2->pixmap().isNull());
    EXPECT_FALSE(r->Img1[2]->isVisible() && r->Img1[2]->isVisibleTo(ventana.get()));
    Guardar(u"C1"_s, u"C1"_s);
    // The same hash means the untouched picture went back byte for byte, not decoded and
    // compressed again.
    EXPECT_EQ(Guardadas(), std::vector<std::string>{"C1 | " + Md5(guardada)});
    Guardar(u"C1"_s, u"C2"_s);
    EXPECT_EQ(Guardadas(), std::vector<std::string>{"C2 | " + Md5(guardada)});
}

TEST_F(ImagenesClienteTest, EliminarLaRanura1YGuardarQuitaLaFila)
{
    Mostrar(u"C1"_s);
    r->Img1_Click(1);
    r->CmdEliminar_Click();
    EXPECT_TRUE(r->Imagen(1).isNull());
    EXPECT_TRUE(r->Img2->pixmap().isNull());
    Guardar(u"C1"_s, u"C1"_s);
    // An emptied slot 1 takes the row away rather than storing an empty picture.
    EXPECT_TRUE(Guardadas().empty());
}

TEST_F(ImagenesClienteTest, NoFotos3AbreElSelectorParaLasRanuras1a3)
{
    ASSERT_TRUE(c.Ejecutar(u"UPDATE dato SET Valor='3' WHERE Dato='NoFotos'"_s));
    // The slots were built in SetUp, before this change, so the number of pictures has to be
    // looked up at the click.
    CargarDatos();
    DialogosGuionados guion;
    for (int i = 0; i < 3; ++i)
        guion.ResponderArchivo(foto);
    r->CmbImagen_Click(0);
    EXPECT_EQ(guion.Vistos().size(), 3u);
    for (int i = 1; i <= 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r->Imagen(i).isNull(), i > 3);
        EXPECT_FALSE(r->Marcada(i));
    }
    EXPECT_EQ(modModulo::ValorDialogo2, 0);
    // A slot changed since loading is stored afresh, as a JPEG.
    Guardar(u"C1"_s, u"C1"_s);
    ASSERT_EQ(Guardadas().size(), 1u);
    EXPECT_NE(Guardadas()[0], "C1 | " + Md5(guardada));
}

TEST_F(ImagenesClienteTest, LetrasEnElIntervaloCapturanAlInstante)
{
    CamaraDePrueba camara{QImage(foto)};
    Servicio<Camara>::Instalar(&camara);
    r->TxtIntervalo->setText(u"abc"_s);
    r->Img1_Click(1);
    int estado = -1;
    bool temporizador = true;
    // Queued before the click because CmbImagen_Click(1) blocks in the modal loop of the capture
    // window; the zero timer fires inside that loop. The starting values -1 and true make the
    // checks fail if this does not run.
    QTimer::singleShot(0, [&] {
        auto* captura = qobject_cast<FrmCapturaImagen*>(QApplication::activeModalWidget());
        ASSERT_NE(captura, nullptr);
        EXPECT_EQ(modModulo::EstadoDialogo, 18);
        captura->MnuCapturarImagen->trigger();
        temporizador = captura->Timer1->isActive();
        estado = modModulo::EstadoDialogo;
        // The capture may have closed the window already; if not, it has to be closed here or the
        // click would not return.
        if (captura->isVisible())
            captura->reject();
    });
    r->CmbImagen_Click(1);
    EXPECT_FALSE(temporizador);
    EXPECT_EQ(estado, 1);
    EXPECT_EQ(r->Imagen(1).size(), QSize(64, 48));
    EXPECT_EQ(modModulo::ValorDialogo2, 0);
}

TEST_F(ImagenesClienteTest, ElDialogoRapidoCanceladoTrasLaCamaraDevuelveCero)
{
    CamaraDePrueba camara{QImage(foto)};
    Servicio<Camara>::Instalar(&camara);
    FrmAltaCliente dialogo(*modModulo::Conexion);
    dialogo.show();
    dialogo.Imagenes->TxtIntervalo->setText(u"0"_s);
    dialogo.Imagenes->Img1_Click(2);
    QTimer::singleShot(0, [&] {
        if (auto* captura = qobject_cast<FrmCapturaImagen*>(QApplication::activeModalWidget()))
            captura->MnuCapturarImagen->trigger();
    });
    dialogo.Imagenes->CmbImagen_Click(1);
    // This dialog's own slot took the picture.
    EXPECT_EQ(dialogo.Imagenes->Imagen(2).size(), QSize(64, 48));
    EXPECT_EQ(modModulo::EstadoDialogo, 1);
    dialogo.CmdCancelar->click();
    // The capture left 1 in the global that also carries this dialog's result. Cancelling must
    // write 0, or a caller reading it would take the customer as added.
    EXPECT_EQ(modModulo::EstadoDialogo, 0);
    EXPECT_EQ(Filas(c, u"SELECT COUNT(*) FROM cliente"_s), std::vector<std::string>{"1"});
}

} // namespace

namespace {

TEST_F(ImagenesClienteTest, UnaConversionFallidaConservaLaGuardada)
{
    Mostrar(u"C1"_s);
    DialogosGuionados archivo;
    archivo.ResponderArchivo(foto);
    r->Img1_Click(1);
    r->CmbImagen_Click(0);
    // The work folder cannot be written: a file stands where it should be.
    QDir(CarpetaImagenes()).removeRecursively();
    EscribirArchivo(CarpetaImagenes(), "estorbo");
    DialogosGuionados guion;
    guion.PermitirMas();
    Guardar(u"C1"_s, u"C1"_s);
    // Removed before the checks, so a failure does not leave the blocking file in the way of later
    // tests.
    QFile::remove(CarpetaImagenes());
    // Guardar asserts that the transaction went through, so a failed conversion still saves the
    // customer and leaves the earlier picture alone.
    EXPECT_EQ(Guardadas(), std::vector<std::string>{"C1 | " + Md5(guardada)});
    ASSERT_FALSE(guion.Vistos().empty());
    EXPECT_EQ(guion.Vistos()[0].titulo, u"Error encountered!"_s);
}

TEST_F(ImagenesClienteTest, UnJpgViejoDeLaCarpetaNuncaSeGuarda)
{
    // Another window left slot 1's work JPEG behind; the bitmap cannot be made this time.
    QDir().mkpath(CarpetaImagenes());
    EscribirArchivo(ArchivoImagen(1, u"jpg"_s), JpegRojo(8, 8));
    QDir().mkpath(ArchivoImagen(1, u"bmp"_s)); // a folder where the bitmap goes
    r->PonerImagen(1, QImage(foto));
    DialogosGuionados guion;
    guion.PermitirMas();
    // The 8x8 JPEG lies ready under slot 1's name, but without a bitmap made this time no bytes
    // may come back, so the caller has no foreign picture to store.
    EXPECT_FALSE(BytesFotoCliente(*r, true).has_value());
    QDir(ArchivoImagen(1, u"bmp"_s)).removeRecursively();
}

} // namespace
