#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "core/CargarDatos.h"
#include "core/Registro.h"
#include "core/actualizacion/PasosActualizacion.h"
#include "core/clsPermisosUsuario.h"
#include "core/db/Conexion.h"
#include "core/ejecutor/EjecutarConsulta.h"
#include "core/modModulo.h"
#include "core/principal/BarrasImpresion.h"
#include "core/ventanas/RegistroVentanas.h"
#include "documents/ModeloLineas.h"
#include "platform/CopiasPrograma.h"
#include "sales/FrmVentasMostrador.h"
#include "sales/RegistroVentas.h"
#include "shell/FrmPrincipal.h"
#include "support/ActivarVentana.h"
#include "support/Ayudas.h"
#include "support/BarrasDePrueba.h"
#include "support/BaseDePrueba.h"
#include "support/DialogosGuionados.h"
#include "support/OtraCopia.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

const QString textoOferta =
    u"Korvatel encontró un documento ''auto recuperado'', ¿Deseas cargarlo?\r\n"
    "Presiona Cancelar si deseas eliminar el documento ''auto recuperado''"_s;
const QString textoCierre = u"¿Deseas GUARDAR los cambios al documento?"_s;

// The scale answers what the test queued; it counts the readings asked for.
class BasculaDePrueba : public LectorBascula
{
public:
    explicit BasculaDePrueba(std::deque<std::optional<QString>>& lecturas, int& leidas)
        : m_lecturas(lecturas)
        , m_leidas(leidas)
    { }
    std::optional<QString> Leer() override
    {
        ++m_leidas;
        if (m_lecturas.empty())
            return std::nullopt;
        std::optional<QString> lectura = m_lecturas.front();
        m_lecturas.pop_front();
        return lectura;
    }

private:
    std::deque<std::optional<QString>>& m_lecturas;
    int& m_leidas;
};

// The window with the later steps of the sale scripted: checks and saving answer as told.
class VentaDePrueba : public FrmVentasMostrador
{
public:
    VentaDePrueba(Conexion& conexion, std::unique_ptr<LectorBascula> bascula)
        : FrmVentasMostrador(conexion, std::move(bascula))
    { }
    bool valida = false;
    bool guardada = false;
    int capturas = 0;
    std::vector<std::pair<QString, double>> agregados;
    bool ValidarVenta() override { return valida; }
    bool AgregarArticulo(const QString& codigo, double cantidad) override
    {
        agregados.emplace_back(codigo, cantidad);
        return false;
    }
    bool GuardarVenta(int) override { return guardada; }
    void CapturarProducto() override { ++capturas; }
};

clsPermisosUsuario Cajero()
{
    clsPermisosUsuario usuario = SesionDePrueba::UsuarioDePrueba();
    usuario.Venta.Crear = 1;
    usuario.Cobro.Crear = 1;
    usuario.Producto.Crear = 1;
    return usuario;
}

class FrmVentasMostradorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Servicio<BarrasImpresion>::Instalar(&barras);
        // The counter customer every sale starts with, unless a test says otherwise.
        Sembrar(c,
                {u"INSERT INTO condpago (Codigo_cond, Descuento, PrecioVenta) VALUES "
                 "('MAY', 12.5, 3)"_s,
                 u"INSERT INTO cliente (Codigo_cliente, Nombre_cliente, Calle, Telefono, "
                 "CondPago, FormaPago, NumeroCuenta) VALUES ('000', 'Mostrador', 'Centro 1', "
                 "'555', 'MAY', '01', '1234')"_s});
    }
    void TearDown() override { Servicio<BarrasImpresion>::Instalar(nullptr); }

    std::unique_ptr<VentaDePrueba> Nueva()
    {
        return std::make_unique<VentaDePrueba>(c,
                                               std::make_unique<BasculaDePrueba>(lecturas, leidas));
    }
    std::unique_ptr<VentaDePrueba> Abrir()
    {
        auto ventana = Nueva();
        ventana->Activar();
        return ventana;
    }

    /// This station left `venta` sets 7 and 9 and a `factura` set 12; another station a
    /// `venta` set 11. Each set has serial and customs rows.
    void SembrarInterrumpidos()
    {
        const QString propia = modModulo::NombreEquipo();
        Sembrar(c,
                {u"INSERT INTO documentoaux (Codigo, Cantidad, FolioTabla, DocumentoTabla, "
                 "ComputadoraTabla) VALUES ('A', 1, 7, 'venta', '%1'), "
                 "('B', 2, 7, 'venta', '%1'), ('C', 1, 9, 'venta', '%1'), "
                 "('D', 1, 11, 'venta', '%2'), ('E', 1, 12, 'factura', '%1')"_s.arg(
                     propia, propia + u"x"_s)});
        for (const QString& tabla : {u"serieaux"_s, u"pedimentoaux"_s})
            Sembrar(c,
                    {u"INSERT INTO %1 (Codigo, FolioTabla) VALUES ('A', '7'), ('C', '9'), "
                     "('D', '11'), ('E', '12')"_s.arg(tabla)});
    }

    int Filas(const QString& tabla, const QString& folio)
    {
        return c.ValorEscalar(u"SELECT COUNT(*) FROM %1 WHERE FolioTabla=?"_s.arg(tabla), {folio})
            .toInt();
    }

    /// Lines of set `folio` written straight into the working table, held by `ventana`.
    void ConLineas(FrmVentasMostrador& ventana, const QString& folio)
    {
        Sembrar(c,
                {u"INSERT INTO documentoaux (Codigo, Descripcion, Cantidad, Precio, FolioTabla, "
                 "DocumentoTabla, ComputadoraTabla) VALUES ('A', 'Tornillo', 1, 10, %1, "
                 "'venta', '%2'), ('/', 'Servicio', 1, 50, %1, 'venta', '%2')"_s.arg(
                     folio, modModulo::NombreEquipo()),
                 u"INSERT INTO serieaux (Codigo, FolioTabla) VALUES ('A', '%1')"_s.arg(folio),
                 u"INSERT INTO pedimentoaux (Codigo, FolioTabla) VALUES ('A', '%1')"_s.arg(folio)});
        ventana.Estado().FolioTabla() = folio;
        ventana.DataArticulos->Leer(folio);
    }

    BaseDePrueba bd{VersionActual};
    Conexion& c = bd.ConexionPrueba();
    SesionDePrueba sesion{bd, Cajero()};
    BarrasDePrueba barras;
    std::deque<std::optional<QString>> lecturas;
    int leidas = 0;
};

} // namespace

TEST_F(FrmVentasMostradorTest, SinConjuntoInterrumpidoNoPreguntaNada)
{
    DialogosGuionados guion;
    const auto ventana = Abrir();
    EXPECT_TRUE(guion.Vistos().empty());
    EXPECT_EQ(ventana->Estado().FolioTabla(), u"0"_s);
    EXPECT_EQ(ventana->Estado().VentanaIniciada, 1);
    EXPECT_EQ(ventana->DataArticulos->Lineas(), 0);
}

TEST_F(FrmVentasMostradorTest, OfreceElMasNuevoYCancelarLoBorraDeLasTresTablas)
{
    SembrarInterrumpidos();
    DialogosGuionados guion{Respuesta::Cancelar, Respuesta::Si};
    const auto ventana = Abrir();

    ASSERT_EQ(guion.Vistos().size(), 2u);
    for (const auto& visto : guion.Vistos()) {
        EXPECT_EQ(visto.titulo, u"Aviso de Recuperación"_s);
        EXPECT_EQ(visto.texto, textoOferta);
        EXPECT_EQ(visto.botones, Botones::SiNoCancelar);
        EXPECT_EQ(visto.icono, Icono::Ninguno);
    }
    for (const QString& tabla : {u"documentoaux"_s, u"serieaux"_s, u"pedimentoaux"_s}) {
        SCOPED_TRACE(tabla.toStdString());
        EXPECT_EQ(Filas(tabla, u"9"_s), 0);
        for (const QString& folio : {u"7"_s, u"11"_s, u"12"_s})
            EXPECT_GT(Filas(tabla, folio), 0) << folio.toStdString();
    }
    EXPECT_EQ(ventana->Estado().FolioTabla(), u"7"_s);
    ASSERT_EQ(ventana->DataArticulos->Lineas(), 2);
    EXPECT_EQ(ventana->DataArticulos->index(0, 1).data().toString(), u"A"_s);
}

TEST_F(FrmVentasMostradorTest, NoDejaAmbosYNoPreguntaMas)
{
    SembrarInterrumpidos();
    DialogosGuionados guion{Respuesta::No};
    const auto ventana = Abrir();
    EXPECT_EQ(guion.Vistos().size(), 1u);
    EXPECT_EQ(ventana->Estado().FolioTabla(), u"0"_s);
    EXPECT_EQ(Filas(u"documentoaux"_s, u"7"_s), 2);
    EXPECT_EQ(Filas(u"documentoaux"_s, u"9"_s), 1);
}

TEST_F(FrmVentasMostradorTest, SinOfertaSiOtraVentanaPodriaSerSuDuena)
{
    SembrarInterrumpidos();
    const struct
    {
        const char* caso;
        int documentos;
        bool otraCopia;
        int estado;
    } casos[] = {
        {"otra ventana de documento o de venta", 2, false, 0},
        {"otra copia del programa", 1, true, 0},
        {"modo de consulta", 1, false, 45},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        std::unique_ptr<OtraCopia> copia;
        if (caso.otraCopia)
            copia = std::make_unique<OtraCopia>();
        modModulo::DocumentosAbiertos = static_cast<quint16>(caso.documentos);
        modModulo::EstadoDialogo = caso.estado;
        DialogosGuionados guion;
        const auto ventana = Abrir();
        EXPECT_TRUE(guion.Vistos().empty());
        EXPECT_EQ(ventana->Estado().FolioTabla(), u"0"_s);
        EXPECT_EQ(Filas(u"documentoaux"_s, u"9"_s), 1);
        EXPECT_EQ(Filas(u"documentoaux"_s, u"7"_s), 2);
    }
    modModulo::DocumentosAbiertos = 0;
}

TEST_F(FrmVentasMostradorTest, CerrarSinLineasNoPreguntaYBorraSusCapturas)
{
    const auto ventana = Abrir();
    Sembrar(c,
            {u"INSERT INTO serieaux (Codigo, FolioTabla) VALUES ('A', '5')"_s,
             u"INSERT INTO pedimentoaux (Codigo, FolioTabla) VALUES ('A', '5')"_s,
             u"INSERT INTO serieaux (Codigo, FolioTabla) VALUES ('Z', '6')"_s});
    ventana->Estado().FolioTabla() = u"5"_s;
    DialogosGuionados guion;
    EXPECT_TRUE(ventana->close());
    EXPECT_TRUE(guion.Vistos().empty());
    EXPECT_EQ(Filas(u"serieaux"_s, u"5"_s), 0);
    EXPECT_EQ(Filas(u"pedimentoaux"_s, u"5"_s), 0);
    EXPECT_EQ(Filas(u"serieaux"_s, u"6"_s), 1);
}

TEST_F(FrmVentasMostradorTest, LasRespuestasDeLaPreguntaAlCerrar)
{
    const struct
    {
        const char* caso;
        Respuesta respuesta;
        bool valida;
        bool guardada;
        bool cierra;
        bool quedaConjunto;
    } casos[] = {
        {"si con la revision fallida", Respuesta::Si, false, false, false, true},
        {"si con el guardado abandonado", Respuesta::Si, true, false, true, true},
        {"si guardada", Respuesta::Si, true, true, true, false},
        {"no", Respuesta::No, false, false, true, false},
        {"cancelar", Respuesta::Cancelar, false, false, false, true},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        for (const char* tabla : {"documentoaux", "serieaux", "pedimentoaux"})
            c.Ejecutar(u"DELETE FROM "_s + QString::fromLatin1(tabla));
        auto ventana = Abrir();
        ConLineas(*ventana, u"3"_s);
        ventana->valida = caso.valida;
        ventana->guardada = caso.guardada;
        DialogosGuionados guion{caso.respuesta};
        EXPECT_EQ(ventana->close(), caso.cierra);
        ASSERT_EQ(guion.Vistos().size(), 1u);
        EXPECT_EQ(guion.Vistos()[0].titulo, u"Aviso"_s);
        EXPECT_EQ(guion.Vistos()[0].texto, textoCierre);
        EXPECT_EQ(guion.Vistos()[0].botones, Botones::SiNoCancelar);
        EXPECT_EQ(guion.Vistos()[0].icono, Icono::Pregunta);
        for (const QString& tabla : {u"documentoaux"_s, u"serieaux"_s, u"pedimentoaux"_s})
            EXPECT_EQ(Filas(tabla, u"3"_s) > 0, caso.quedaConjunto) << tabla.toStdString();
        if (!caso.cierra)
            continue;
        ventana.reset();
        // What an abandoned save left is offered at the next opening.
        DialogosGuionados otra{Respuesta::No};
        otra.PermitirMas();
        Abrir();
        EXPECT_EQ(otra.Vistos().size(), caso.quedaConjunto ? 1u : 0u);
    }
}

TEST_F(FrmVentasMostradorTest, SinClientePredeterminadoLoPideYEmpiezaDeNuevo)
{
    c.Ejecutar(u"DELETE FROM cliente"_s);
    Sembrar(c,
            {u"INSERT INTO cliente (Codigo_cliente, Nombre_cliente, CondPago) VALUES "
             "('C1', 'Caja Uno', 'MAY')"_s});
    RegistrarVentanasVentas();
    const struct
    {
        const char* caso;
        std::optional<QString> respuesta;
    } casos[] = {
        {"cancelada", std::nullopt},
        {"vacia", u""_s},
        {"un codigo valido", u"C1"_s},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        c.Ejecutar(u"DELETE FROM documentoaux"_s);
        SembrarInterrumpidos();
        ::Registro().SaveSetting(u"venta"_s, u"ClientePredeterminado"_s, u"000"_s);
        modModulo::DocumentosAbiertos = 1;
        DialogosGuionados guion{Respuesta::Si};
        guion.ResponderEntrada(caso.respuesta);
        auto* venta = new VentaDePrueba(c, std::make_unique<BasculaDePrueba>(lecturas, leidas));
        venta->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<VentaDePrueba> vigilada(venta);
        venta->show();
        venta->Activar();
        ASSERT_EQ(guion.Vistos().size(), 2u);
        const auto& entrada = guion.Vistos()[1];
        EXPECT_EQ(entrada.tipo, DialogosGuionados::Tipo::Entrada);
        EXPECT_EQ(entrada.titulo, u"Codigo de Cliente para Ventas de Mostrador"_s);
        EXPECT_EQ(entrada.texto,
                  u"Debe indicar el codigo del cliente: ''Ventas de Mostrador''.\r\n"
                  "Si no lo sabe, puede consultarlo en el catalogo de ''Clientes''.\r\n"
                  "Si no existe, debe crearlo en el catalogo de ''Clientes''"_s);
        EXPECT_EQ(entrada.inicial, u"000"_s);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(vigilada.isNull()) << "the window closes";
        // The adopted set stays for a later opening.
        EXPECT_EQ(Filas(u"documentoaux"_s, u"9"_s), 1);
        FrmVentasMostrador* nueva = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<FrmVentasMostrador*>(w);
                v && v->Estado().VentanaIniciada == 0 && !v->isHidden())
                nueva = v;
        if (!caso.respuesta || caso.respuesta->isEmpty()) {
            EXPECT_EQ(nueva, nullptr);
            EXPECT_EQ(modModulo::DocumentosAbiertos, 1);
            continue;
        }
        ASSERT_NE(nueva, nullptr);
        EXPECT_EQ(::Registro().GetSetting(u"venta"_s, u"ClientePredeterminado"_s), u"C1"_s);
        DialogosGuionados sinPreguntas;
        nueva->Activar();
        EXPECT_TRUE(sinPreguntas.Vistos().empty());
        EXPECT_EQ(nueva->Estado().venta.encabezado.CodigoEmpresa, u"C1"_s);
        EXPECT_EQ(nueva->Estado().FolioTabla(), u"0"_s);
        nueva->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    modModulo::DocumentosAbiertos = 0;
}

TEST_F(FrmVentasMostradorTest, ElClienteTraeSuCondicionNivelYDescuento)
{
    Sembrar(c,
            {u"INSERT INTO cliente (Codigo_cliente, Nombre_cliente, CondPago) VALUES "
             "('SIN', 'Sin Condicion', 'NOEXISTE')"_s});
    {
        const auto ventana = Abrir();
        const EstadoMostrador& estado = ventana->Estado();
        const EncabezadoDocumento& cliente = estado.venta.encabezado;
        EXPECT_EQ(cliente.CodigoEmpresa, u"000"_s);
        EXPECT_EQ(cliente.nombreEmpresa, u"Mostrador"_s);
        EXPECT_EQ(cliente.domicilio, u"Centro 1"_s);
        EXPECT_EQ(cliente.telefono, u"555"_s);
        EXPECT_EQ(cliente.condicion, u"MAY"_s);
        EXPECT_EQ(cliente.nivelPrecio, 3);
        EXPECT_EQ(cliente.formaPago, u"01"_s);
        EXPECT_EQ(cliente.numeroCuenta, u"1234"_s);
        EXPECT_DOUBLE_EQ(estado.PorcentajeDescuento, 12.5);
    }
    ::Registro().SaveSetting(u"venta"_s, u"ClientePredeterminado"_s, u"SIN"_s);
    const auto ventana = Abrir();
    EXPECT_EQ(ventana->Estado().venta.encabezado.CodigoEmpresa, u"SIN"_s);
    EXPECT_EQ(ventana->Estado().venta.encabezado.condicion, QString());
    EXPECT_EQ(ventana->Estado().venta.encabezado.nivelPrecio, 0);
    EXPECT_DOUBLE_EQ(ventana->Estado().PorcentajeDescuento, 0);
}

TEST_F(FrmVentasMostradorTest, TituloYPanelConElFolioYUnSoloNumeroDeControl)
{
    Sembrar(c,
            {u"INSERT INTO documentoventa (Folio_Documento, Nombre_Documento) VALUES "
             "('14', 'venta')"_s});
    const auto ventana = Abrir();
    EXPECT_EQ(ventana->windowTitle(), u"Ventas de Mostrador (Venta : 15)"_s);
    EXPECT_EQ(modModulo::Principal.Panel(2), u"FOLIO:  15"_s);
    const QString control = ventana->Estado().Folios->Control;
    EXPECT_FALSE(control.isEmpty());
    const QString guardado =
        c.ValorEscalar(u"SELECT Valor FROM dato WHERE Dato='ControlDocumento'"_s).toString();
    for (int i = 0; i < 3; ++i)
        ventana->NumeroDeFolio();
    EXPECT_EQ(ventana->Estado().Folios->Control, control);
    EXPECT_EQ(c.ValorEscalar(u"SELECT Valor FROM dato WHERE Dato='ControlDocumento'"_s).toString(),
              guardado);
    ventana->Estado().Folios->Manual = u"A-7"_s;
    ventana->NumeroDeFolio();
    EXPECT_EQ(ventana->windowTitle(), u"Ventas de Mostrador (Venta : A-7)"_s);
    EXPECT_EQ(modModulo::Principal.Panel(2), u"FOLIO:  A-7"_s);
}

TEST_F(FrmVentasMostradorTest, MaximoArticulosDelFormatoDentroDeUnByte)
{
    const struct
    {
        const char* caso;
        const char* columna; // nullptr: no row
        int esperado;
    } casos[] = {
        {"sin fila", nullptr, 0},
        {"con fila", "30", 30},
        {"fuera de rango", "300", 30},
        {"negativo", "-1", 30},
    };
    // The window opens on formats without limits, so the first case keeps its 0.
    c.Ejecutar(u"DELETE FROM impresion"_s);
    const auto ventana = Abrir();
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        c.Ejecutar(u"DELETE FROM impresion"_s);
        if (caso.columna)
            Sembrar(c,
                    {u"INSERT INTO impresion (Formulario, Forma, Sector, Campo, Columna) "
                     "VALUES ('venta', 1, 'Configurar', 'NoArticulos', %1)"_s.arg(
                         QString::fromLatin1(caso.columna))});
        ventana->Maximoproductos();
        EXPECT_EQ(ventana->Estado().MaximoArticulos, caso.esperado);
    }
}

TEST_F(FrmVentasMostradorTest, AlDescargarGuardaLasClavesDeVenta)
{
    for (int estilo : {1, 2, 3}) {
        SCOPED_TRACE(estilo);
        auto ventana = Abrir();
        barras.estilo = estilo;
        barras.copias = u"2"_s;
        barras.impresora = u"Caja"_s;
        ventana->Estado().ClientePredeterminado = u"000"_s;
        ventana->Estado().TipoDeDescuento = u"Dinero"_s;
        ASSERT_TRUE(ventana->close());
        const ::Registro registro;
        EXPECT_EQ(registro.GetSetting(u"venta"_s, u"Impresion"_s), QString::number(estilo));
        EXPECT_EQ(registro.GetSetting(u"venta"_s, u"Copias"_s), u"2"_s);
        EXPECT_EQ(registro.GetSetting(u"venta"_s, u"Impresora"_s), u"Caja"_s);
        EXPECT_EQ(registro.GetSetting(u"venta"_s, u"ClientePredeterminado"_s), u"000"_s);
        EXPECT_EQ(registro.GetSetting(u"venta"_s, u"TipoDeDescuento"_s), u"Dinero"_s);
    }
    // The next window takes them up and puts them on the toolbars.
    barras.estilo = 0;
    barras.copias.clear();
    barras.impresora.clear();
    const auto ventana = Abrir();
    EXPECT_EQ(barras.estilo, 3);
    EXPECT_EQ(barras.copias, u"2"_s);
    EXPECT_EQ(barras.impresora, u"Caja"_s);
    EXPECT_EQ(ventana->Estado().TipoDeDescuento, u"Dinero"_s);
}

TEST_F(FrmVentasMostradorTest, LosAnunciosRotanConElReloj)
{
    QTemporaryDir carpeta;
    c.Ejecutar(u"DELETE FROM dato WHERE Dato LIKE 'VM%'"_s);
    const QColor colores[] = {Qt::red, Qt::green, Qt::blue};
    for (int i = 0; i < 3; ++i) {
        QImage imagen(8, 8, QImage::Format_RGB32);
        imagen.fill(colores[i]);
        const QString ruta = carpeta.filePath(u"banner%1.png"_s.arg(i + 1));
        ASSERT_TRUE(imagen.save(ruta));
        Sembrar(
            c,
            {u"INSERT INTO dato (Dato, Valor) VALUES ('VMImagen%1', '%2')"_s.arg(i + 1).arg(ruta)});
    }
    const auto ventana = Abrir();
    QLabel* banners[] = {ventana->Image1, ventana->Image2, ventana->Image3};
    for (QLabel* banner : banners)
        EXPECT_FALSE(banner->pixmap().isNull());
    EXPECT_TRUE(ventana->Timer1->isActive());
    EXPECT_EQ(ventana->Timer1->interval(), 5000);
    const auto visible = [&] {
        int cual = 0;
        for (int i = 0; i < 3; ++i)
            if (banners[i]->isVisibleTo(ventana.get()))
                cual = cual == 0 ? i + 1 : -1;
        return cual;
    };
    // What each tick left shown, read by a slot that runs after the window's own: a busy
    // machine may let several ticks pass between two looks from here.
    std::vector<int> vistos;
    QObject::connect(ventana->Timer1, &QTimer::timeout, ventana.get(),
                     [&] { vistos.push_back(visible()); });
    ventana->Timer1->setInterval(5);
    QTRY_VERIFY_WITH_TIMEOUT(vistos.size() >= 4, 5000);
    vistos.resize(4);
    EXPECT_EQ(vistos, (std::vector<int>{1, 2, 3, 1}));
}

TEST_F(FrmVentasMostradorTest, SinClavesDeAnunciosQuedanVaciosYElRelojCorre)
{
    c.Ejecutar(u"DELETE FROM dato WHERE Dato LIKE 'VM%'"_s);
    const auto ventana = Abrir();
    for (QLabel* banner : {ventana->Image1, ventana->Image2, ventana->Image3})
        EXPECT_TRUE(banner->pixmap().isNull());
    EXPECT_TRUE(ventana->Timer1->isActive());
    ventana->RotarImagenes();
    EXPECT_TRUE(ventana->Image1->isVisibleTo(ventana.get()));
    EXPECT_FALSE(ventana->Image2->isVisibleTo(ventana.get()));
}

TEST_F(FrmVentasMostradorTest, AsteriscoEnCantidadLeeLaBascula)
{
    const struct
    {
        const char* caso;
        std::optional<QString> lectura;
        double cantidad; // the line's quantity afterwards
        bool texto;      // the reading went into the cell as its text
    } casos[] = {
        {"una lectura", u"2.5"_s, 2.5, true},
        {"sin resultado", std::nullopt, 1, false},
        {"lectura vacia", u""_s, 1, true},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        c.Ejecutar(u"DELETE FROM documentoaux"_s);
        const auto ventana = Abrir();
        ConLineas(*ventana, u"3"_s);
        ASSERT_TRUE(ActivarVentana(*ventana));
        ventana->Grilla->setFocus();
        ventana->Grilla->setCurrentIndex(ventana->DataArticulos->index(0, 3));
        QSignalSpy errores(ventana->DataArticulos, &ModeloLineas::ErrorDatos);
        lecturas = {caso.lectura};
        leidas = 0;
        QTest::keyClick(ventana->Grilla, Qt::Key_Asterisk);
        EXPECT_EQ(leidas, 1);
        QCoreApplication::processEvents();
        EXPECT_EQ(
            c.ValorEscalar(u"SELECT Cantidad FROM documentoaux WHERE Codigo='A'"_s).toDouble(),
            caso.cantidad);
        if (caso.texto) {
            EXPECT_TRUE(ventana->TxtProducto->hasFocus());
        }
        // An empty reading is handed to the cell, which refuses it as no number.
        EXPECT_EQ(errores.size(), caso.lectura && caso.lectura->isEmpty() ? 1 : 0);
    }
    // In another column "*" is a character.
    c.Ejecutar(u"DELETE FROM documentoaux"_s);
    const auto ventana = Abrir();
    ConLineas(*ventana, u"3"_s);
    ASSERT_TRUE(ActivarVentana(*ventana));
    const QModelIndex precio = ventana->DataArticulos->index(0, 4);
    ventana->Grilla->setFocus();
    ventana->Grilla->setCurrentIndex(precio);
    ventana->Grilla->edit(precio);
    auto* editor = ventana->Grilla->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    leidas = 0;
    QTest::keyClick(editor, Qt::Key_Asterisk);
    EXPECT_EQ(leidas, 0);
    EXPECT_TRUE(editor->text().contains(u'*'));
}

TEST_F(FrmVentasMostradorTest, LosBloqueosSiguenALaLineaYALosPermisos)
{
    const struct
    {
        const char* caso;
        const char* columnaPrecios;
        quint8 modificarDescuentos;
        bool precioProducto;    // lock of Precio on the product line
        bool descuentoProducto; // lock of Descuento on the product line
    } casos[] = {
        {"precios bloqueados y sin descuentos", "1", 0, true, true},
        {"todo permitido", "0", 2, false, false},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        c.Ejecutar(u"DELETE FROM documentoaux"_s);
        ::Registro().SaveSetting(u"venta"_s, u"ColumnaPrecios"_s,
                                 QString::fromLatin1(caso.columnaPrecios));
        modModulo::UsuarioActual->ModificarDescuentos = caso.modificarDescuentos;
        const auto ventana = Abrir();
        ConLineas(*ventana, u"3"_s);
        ventana->ActualizarDataArticulos();
        ModeloLineas& modelo = *ventana->DataArticulos;
        EXPECT_TRUE(modelo.Bloqueada(1));
        EXPECT_TRUE(modelo.Bloqueada(6));
        EXPECT_FALSE(modelo.Bloqueada(3));
        const auto ir = [&](int fila, int columna) {
            ventana->Grilla->setCurrentIndex(modelo.index(fila, columna));
        };
        // Row 0 is the product "A", row 1 the free line "/".
        ir(1, 2);
        EXPECT_FALSE(modelo.Bloqueada(2));
        ir(0, 2);
        EXPECT_TRUE(modelo.Bloqueada(2));
        ir(1, 4);
        EXPECT_FALSE(modelo.Bloqueada(4));
        EXPECT_FALSE(modelo.Bloqueada(5));
        ir(0, 4);
        EXPECT_EQ(modelo.Bloqueada(4), caso.precioProducto);
        EXPECT_EQ(modelo.Bloqueada(5), caso.descuentoProducto);
    }
}

TEST_F(FrmVentasMostradorTest, RegistroSoloTrasLaImagenDeRegistro)
{
    int abiertas = 0;
    int estadoVisto = -1;
    RegistroVentanas::Registrar(u"FrmAltaProducto"_s, [&] {
        ++abiertas;
        estadoVisto = modModulo::EstadoDialogo;
        modModulo::EstadoDialogo = 1;
        modModulo::ParametroDialogo1 = u"P100"_s;
    });
    const auto ventana = Abrir();
    ventana->Registro();
    EXPECT_EQ(modModulo::EstadoDialogo, 41);
    EXPECT_EQ(abiertas, 0);
    EXPECT_EQ(ventana->capturas, 0);

    QTest::mouseClick(ventana->ImgBotonSobre[1], Qt::LeftButton);
    EXPECT_EQ(ventana->Estado().PanelActivo, u"Articulos"_s);
    EXPECT_EQ(abiertas, 1);
    EXPECT_EQ(estadoVisto, 41);
    EXPECT_EQ(ventana->TxtProducto->text(), u"P100"_s);
    EXPECT_EQ(ventana->capturas, 1);

    // Authorised by a supervisor, whose answer the gate leaves in the dialog mode.
    Sembrar(c,
            {u"INSERT INTO usuario (Usuario, Nombre, ProductoCrear) VALUES ('jefe', 'Jefe', 1)"_s});
    modModulo::UsuarioActual->Producto.Crear = 0;
    RegistroVentanas::Registrar(u"FrmUsuario"_s, [] {
        modModulo::EstadoDialogo = 7;
        modModulo::ParametroDialogo1 = u"jefe"_s;
    });
    ventana->TxtProducto->clear();
    ventana->Registro();
    EXPECT_EQ(abiertas, 2);
    EXPECT_EQ(estadoVisto, 41);
    EXPECT_EQ(ventana->TxtProducto->text(), u"P100"_s);
    EXPECT_EQ(ventana->capturas, 2);
}

TEST_F(FrmVentasMostradorTest, ComandosDeExistenciasSeriesYPedimentos)
{
    struct Vista
    {
        QString ventana;
        int estado;
        QString p1, p2, p3, p4, p5;
        double valor;
    };
    std::vector<Vista> vistas;
    for (const QString& nombre : {u"FrmModificarExistencias"_s, u"FrmSeries"_s, u"FrmPedimentos"_s})
        RegistroVentanas::Registrar(nombre, [&vistas, nombre] {
            vistas.push_back({nombre, modModulo::EstadoDialogo, modModulo::ParametroDialogo1,
                              modModulo::ParametroDialogo2, modModulo::ParametroDialogo3,
                              modModulo::ParametroDialogo4, modModulo::ParametroDialogo5,
                              modModulo::ValorDialogo});
        });
    const auto ventana = Abrir();
    // Without a current line nothing opens.
    ventana->RegistrarSeries();
    ventana->RegistrarPedimentos();
    EXPECT_TRUE(vistas.empty());

    ventana->TxtProducto->setText(u"A"_s);
    ventana->ModificarExistencias();
    ConLineas(*ventana, u"3"_s);
    ventana->Grilla->setCurrentIndex(ventana->DataArticulos->index(0, 3));
    modModulo::ParametroDialogo4 = u"antes"_s;
    ventana->RegistrarSeries();
    ventana->RegistrarPedimentos();
    ASSERT_EQ(vistas.size(), 3u);
    EXPECT_EQ(vistas[0].ventana, u"FrmModificarExistencias"_s);
    EXPECT_EQ(vistas[0].estado, 42);
    EXPECT_EQ(vistas[0].p1, u"A"_s);
    EXPECT_EQ(vistas[1].ventana, u"FrmSeries"_s);
    EXPECT_EQ(vistas[1].p1, u"A"_s);
    EXPECT_EQ(vistas[1].p2, u"3"_s);
    EXPECT_EQ(vistas[1].p3, u"Tornillo"_s);
    EXPECT_EQ(vistas[1].p4, QString());
    EXPECT_EQ(vistas[1].p5, u"venta"_s);
    EXPECT_DOUBLE_EQ(vistas[1].valor, 1);
    EXPECT_EQ(vistas[2].ventana, u"FrmPedimentos"_s);
    EXPECT_EQ(vistas[2].p1, u"documentoaux"_s);
    EXPECT_EQ(vistas[2].p3, u"3"_s);
    EXPECT_EQ(vistas[2].p4, QString());
}

TEST_F(FrmVentasMostradorTest, LaImagenDeOpcionesSeResaltaYLaVentanaLaApaga)
{
    const auto ventana = Abrir();
    ventana->resize(1000, 700);
    ASSERT_TRUE(ActivarVentana(*ventana));
    EXPECT_EQ(ventana->Estado().BotonResaltado, 254);
    QTest::mouseMove(ventana->ImgBotonArriba[0], QPoint(5, 5));
    QMouseEvent movimiento(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton,
                           Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(ventana->ImgBotonArriba[0], &movimiento);
    EXPECT_EQ(ventana->Estado().BotonResaltado, 0);
    EXPECT_TRUE(ventana->ImgBotonSobre[0]->isVisible());
    EXPECT_EQ(ventana->ImgBotonSobre[0]->pos(),
              ventana->ImgBotonArriba[0]->mapTo(ventana.get(), QPoint(0, 0)));
    QMouseEvent fuera(QEvent::MouseMove, QPointF(1, 1), QPointF(1, 1), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(ventana.get(), &fuera);
    EXPECT_EQ(ventana->Estado().BotonResaltado, 254);
    EXPECT_FALSE(ventana->ImgBotonSobre[0]->isVisible());
    // The error line takes the registration picture's place.
    ventana->PonerError(u"No existe"_s);
    EXPECT_TRUE(ventana->ImgBotonArriba[1]->isHidden());
    ventana->PonerError(QString());
    EXPECT_FALSE(ventana->ImgBotonArriba[1]->isHidden());
}

TEST_F(FrmVentasMostradorTest, LaBusquedaEntraElCodigoElegido)
{
    const auto ventana = Abrir();
    ASSERT_TRUE(ActivarVentana(*ventana));
    QStandardItemModel resultado(0, 2);
    resultado.setHorizontalHeaderLabels({u"Descripcion"_s, u"Codigo_producto"_s});
    resultado.appendRow({new QStandardItem(u"Clavo"_s), new QStandardItem(u"P7"_s)});
    QTableView& busqueda = *ventana->GrillaBusqueda;
    busqueda.setModel(&resultado);
    const auto enLaBusqueda = [&] {
        busqueda.show();
        QCoreApplication::processEvents();
        busqueda.setFocus();
        busqueda.setCurrentIndex(resultado.index(0, 0));
        ventana->TxtProducto->clear();
    };
    const struct
    {
        const char* caso;
        std::function<void()> accion;
        std::optional<QString> lectura;
        double cantidad;
    } casos[] = {
        {"enter", [&] { QTest::keyClick(&busqueda, Qt::Key_Return); }, std::nullopt, 1},
        {"doble clic", [&] { Q_EMIT busqueda.doubleClicked(resultado.index(0, 0)); }, std::nullopt,
         1},
        {"asterisco del teclado numerico con peso",
         [&] { QTest::keyClick(&busqueda, Qt::Key_Asterisk, Qt::KeypadModifier); }, u"0.75"_s,
         0.75},
        {"asterisco del teclado numerico sin numero",
         [&] { QTest::keyClick(&busqueda, Qt::Key_Asterisk, Qt::KeypadModifier); }, u""_s, 1},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        enLaBusqueda();
        ventana->agregados.clear();
        lecturas = {caso.lectura};
        caso.accion();
        ASSERT_EQ(ventana->agregados.size(), 1u);
        EXPECT_EQ(ventana->agregados[0].first, u"P7"_s);
        EXPECT_DOUBLE_EQ(ventana->agregados[0].second, caso.cantidad);
        EXPECT_EQ(ventana->TxtProducto->text(), u"P7"_s);
        // The stand-in refuses the article: the focus goes back to the entry box.
        EXPECT_TRUE(ventana->TxtProducto->hasFocus());
    }
    enLaBusqueda();
    QTest::keyClick(&busqueda, Qt::Key_Escape);
    EXPECT_TRUE(busqueda.isHidden());
    EXPECT_TRUE(ventana->TxtProducto->hasFocus());
    // Without rows Enter only gives the focus back.
    QStandardItemModel vacio(0, 2);
    busqueda.setModel(&vacio);
    busqueda.show();
    busqueda.setFocus();
    ventana->agregados.clear();
    QTest::keyClick(&busqueda, Qt::Key_Return);
    EXPECT_TRUE(ventana->agregados.empty());
    EXPECT_TRUE(ventana->TxtProducto->hasFocus());
    busqueda.setModel(nullptr);
}

TEST_F(FrmVentasMostradorTest, LaCajaDeEntradaCapturaConEnterF4YDobleClic)
{
    const auto ventana = Abrir();
    ASSERT_TRUE(ActivarVentana(*ventana));
    QLineEdit& entrada = *ventana->TxtProducto;
    entrada.setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(entrada.palette().color(QPalette::Base), QColor(237, 237, 254));
    EXPECT_EQ(entrada.font().pointSize(), 18);
    EXPECT_TRUE(entrada.font().bold());
    EXPECT_EQ(entrada.alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    EXPECT_EQ(entrada.toolTip(),
              u"Escribe la \"Cantidad\" despues el simbolo \"*\" y por ultimo el \"Codigo\" "
              "del articulo. Ejem. 3*00153"_s);
    QTest::keyClick(&entrada, Qt::Key_Return);
    EXPECT_EQ(ventana->capturas, 1);
    QTest::keyClick(&entrada, Qt::Key_F4);
    EXPECT_EQ(ventana->capturas, 2);
    QTest::mouseDClick(&entrada, Qt::LeftButton);
    EXPECT_EQ(ventana->capturas, 3);
    QTest::keyClick(&entrada, Qt::Key_5);
    EXPECT_EQ(ventana->capturas, 3);
}

// Through the main window: the menu item counts the window, Ctrl+A in the entry box reaches
// the quick registration, and closing gives the count back.
TEST_F(FrmVentasMostradorTest, DesdeElMenuPrincipal)
{
    Servicio<BarrasImpresion>::Instalar(nullptr);
    RegistrarVentanasVentas();
    int registros = 0;
    RegistroVentanas::Registrar(u"FrmAltaProducto"_s, [&] { ++registros; });
    FrmPrincipal principal(ImpresorasSistema{});
    ASSERT_TRUE(ActivarVentana(principal));
    const quint16 abiertos = modModulo::DocumentosAbiertos;
    QAction* accion = principal.Menu(u"MnuVentasMostrador"_s);
    ASSERT_NE(accion, nullptr);
    DialogosGuionados guion;
    accion->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(modModulo::DocumentosAbiertos, abiertos + 1);
    auto* venta = qobject_cast<FrmVentasMostrador*>(principal.HijaActiva());
    ASSERT_NE(venta, nullptr);
    EXPECT_EQ(venta->Estado().VentanaIniciada, 1);
    EXPECT_TRUE(venta->parentWidget()->isMaximized());

    venta->Estado().PanelActivo = u"Articulos"_s;
    venta->TxtProducto->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(venta->TxtProducto->hasFocus());
    modModulo::EstadoDialogo = 0;
    QTest::keyClick(venta->TxtProducto, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(modModulo::EstadoDialogo, 41);
    EXPECT_EQ(registros, 1);

    QPointer<FrmVentasMostrador> vigilada(venta);
    venta->parentWidget()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_TRUE(vigilada.isNull());
    EXPECT_EQ(modModulo::DocumentosAbiertos, abiertos);
    EXPECT_TRUE(guion.Vistos().empty());
}
