#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>

#include "core/CargarDatos.h"
#include "core/Registro.h"
#include "core/actualizacion/PasosActualizacion.h"
#include "core/db/Conexion.h"
#include "core/modModulo.h"
#include "core/permisos/VerificarPermiso.h"
#include "core/ventanas/Plumeta.h"
#include "core/ventanas/RegistroVentanas.h"
#include "core/ventanas/Twips.h"
#include "documents/BusquedaEmpresas.h"
#include "documents/FrmDocumentos.h"
#include "documents/ImpuestosDocumento.h"
#include "documents/ModeloLineas.h"
#include "documents/RegistroDocumentos.h"
#include "documents/TotalesDocumento.h"
#include "documents/VentanaDocumentoDePrueba.h"
#include "shell/FrmPrincipal.h"
#include "support/Ayudas.h"
#include "support/BaseDePrueba.h"
#include "support/DialogosGuionados.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

clsPermisosUsuario UsuarioConDerechos()
{
    clsPermisosUsuario usuario = SesionDePrueba::UsuarioDePrueba();
    for (clsPermisosDocumentos* registro :
         {&usuario.Venta, &usuario.Factura, &usuario.Salida, &usuario.Compra, &usuario.Cobro,
          &usuario.Pago, &usuario.NotaCredito, &usuario.Cliente, &usuario.Producto})
        registro->Crear = 1;
    usuario.CambiarPrecio = 1;
    return usuario;
}

struct Carga
{
    QString numero;
    QString tabla;
};

class PartesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        modModulo::DecMoneda = 2;
        modModulo::DecCant = 2;
        modModulo::DecPorc = 2;
        modModulo::PreciosSinImpuestos = 0;
        modModulo::DescuentoConIva = 1;
        Sembrar(c,
                {u"INSERT INTO condpago (Codigo_cond, Descuento, PrecioVenta) VALUES "
                 "('CR30', 5, 3), ('CONT', 0, 0), ('MAY', 10, 2)"_s,
                 u"INSERT INTO cliente (Codigo_cliente, Nombre_cliente, Calle, Telefono, Cp, "
                 "Ciudad, Estado, Rfc, FormaPago, NumeroCuenta, Vendedor, Ruta, CondPago, "
                 "RegIeps) VALUES "
                 "('C001', 'ANA LOPEZ', 'Norte 1', '5551', '01000', 'Leon', 'Gto', 'LOAA1', "
                 "'03 Transferencia Electronica de Fondos', '1234', 'V1', 'R1', 'CR30', 'NA'), "
                 "('C002', 'LOPEZ ANA MARIA', 'Sur 2', '5552', '02000', 'Celaya', 'Gto', "
                 "'LOAM2', '', '', 'V2', 'R2', 'MAY', ''), "
                 "('C003', 'BETO CRUZ', '', '', '', '', '', '', '', '', '', '', 'CONT', ''), "
                 "('000', 'PUBLICO EN GENERAL', '', '', '', '', '', '', '', '', '', '', '', '')"_s,
                 u"INSERT INTO proveedor (Codigo_proveedor, Nombre_proveedor, Calle_proveedor, "
                 "Telefono_proveedor, Cp_proveedor, Ciudad_proveedor, Estado_proveedor, "
                 "Rfc_proveedor, Agente_proveedor, Cond_pago_proveedor) VALUES "
                 "('P01', 'ACME SA', 'Oriente 3', '7771', 38000, 'Irapuato', 'Gto', 'ACM1', "
                 "'JUAN', 'MAY')"_s});
        for (const QString& tipo :
             {u"venta"_s, u"factura"_s, u"compra"_s, u"cotizacion"_s, u"devolucion"_s})
            Registro().SaveSetting(tipo, u"ClientePredeterminado"_s, QString());
    }

    void TearDown() override { RegistroVentanas::Limpiar(); }

    std::unique_ptr<FrmDocumentos> Abrir(const QString& tipo)
    {
        auto ventana = VentanaDocumentoDePrueba{.tipo = tipo}.Abrir();
        ventana->AlCargarDocumento = [this](const QString& numero, const QString& tabla) {
            cargas.push_back({numero, tabla});
        };
        return ventana;
    }

    void Mostrar(FrmDocumentos& ventana)
    {
        ventana.resize(1200, 800);
        ventana.show();
        QElapsedTimer reloj;
        reloj.start();
        while (!ventana.isActiveWindow() && reloj.elapsed() < 2000) {
            ventana.activateWindow();
            QApplication::setActiveWindow(&ventana);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        ASSERT_TRUE(ventana.isActiveWindow());
    }

    static void Buscar(FrmDocumentos& ventana, const QString& texto)
    {
        ventana.TxtBuscar->setFocus();
        ventana.TxtBuscar->setText(texto);
        QTest::keyClick(ventana.TxtBuscar, Qt::Key_Return);
    }

    static std::vector<std::string> Listados(const FrmDocumentos& ventana)
    {
        std::vector<std::string> codigos;
        for (int i = 0; i < ventana.DataBusqueda->rowCount(); ++i)
            codigos.push_back(ventana.DataBusqueda->Valor(i, 0).toStdString());
        return codigos;
    }

    /// Two lines of working set 4 of products A (P1 10, P2 20, P3 30) and B, shown.
    void ConLineas(FrmDocumentos& ventana)
    {
        Sembrar(c,
                {u"INSERT INTO producto (Codigo_producto, Nombre_producto, P1_producto, "
                 "P2_producto, P3_producto, Ieps_producto, Iva_producto) VALUES "
                 "('A', 'A', 10, 20, 30, '8', '0')"_s,
                 u"INSERT INTO documentoaux (Codigo, Cantidad, Precio, Importe, Descuento, "
                 "FolioTabla) VALUES ('A', 2, 10, 20, 1, 4), ('ZZ', 1, 7, 7, 1, 4)"_s});
        ventana.Modelo().FolioTabla = u"4"_s;
        ventana.DataProductos->Leer(u"4"_s);
    }

    std::vector<std::string> Lineas()
    {
        return Filas(c,
                     u"SELECT Codigo, Precio, Importe, Descuento FROM documentoaux "
                     "WHERE FolioTabla=4 ORDER BY Codigo"_s);
    }

    BaseDePrueba bd{VersionActual};
    Conexion& c = bd.ConexionPrueba();
    SesionDePrueba sesion{bd, UsuarioConDerechos()};
    std::vector<Carga> cargas;
};

} // namespace

TEST_F(PartesTest, CodigoExactoCargaElClienteSinMostrarLaLista)
{
    DialogosGuionados guion;
    const auto ventana = Abrir(u"factura"_s);
    Mostrar(*ventana);
    ASSERT_FALSE(HasFatalFailure());
    ventana->ChkPrecios->setCheckState(Qt::Checked);
    Buscar(*ventana, u"C001"_s);
    EXPECT_FALSE(ventana->GrillaBusqueda->isVisible());
    EXPECT_EQ(ventana->TxtBuscar->text(), u"C001"_s);
    EXPECT_EQ(ventana->TxtCodigo->text(), u"C001"_s);
    EXPECT_EQ(ventana->Modelo().encabezado.CodigoEmpresa, u"C001"_s);
    const std::pair<int, const char*> datos[] = {
        {1, "ANA LOPEZ"}, {2, "Norte 1"}, {3, "5551"},  {4, "01000"}, {5, "Leon"},
        {6, "Gto"},       {7, "LOAA1"},   {9, "01000"}, {10, "Leon"}, {11, "Gto"},
        {13, "V1"},       {14, "R1"},     {8, ""},      {12, ""}};
    for (const auto& [indice, texto] : datos) {
        SCOPED_TRACE(indice);
        EXPECT_EQ(ventana->Dato[indice]->text().toStdString(), texto);
    }
    EXPECT_EQ(ventana->CmbFormaPago->currentText(), u"03 Transferencia Electronica de Fondos"_s);
    EXPECT_EQ(ventana->TxtNoCuenta->text(), u"1234"_s);
    // The condition applied its level.
    EXPECT_EQ(ventana->CmbCond->currentText(), u"CR30"_s);
    EXPECT_EQ(ventana->CmbPrecio->currentIndex(), 3);
    EXPECT_EQ(ventana->NivelPrecio, 3);
    EXPECT_TRUE(guion.Vistos().empty());
}

TEST_F(PartesTest, ListasDeLaBusquedaPorNombre)
{
    DialogosGuionados guion;
    const auto ventana = Abrir(u"factura"_s);
    Mostrar(*ventana);
    ASSERT_FALSE(HasFatalFailure());
    const struct
    {
        QString texto;
        std::optional<QString> filas; // FilasFiltroDocumentos; nothing: no such key
        std::vector<std::string> codigos;
    } casos[] = {
        {u"ana lopez"_s, u"2"_s, {"C001", "C002"}},
        {u"lopez   "_s, u"2"_s, {"C001", "C002"}},
        {u"   "_s, u"2"_s, {"C001", "C003", "C002", "000"}},
        {QString(), u"2"_s, {"C003", "C002"}},
        {QString(), std::nullopt, {"C003", "C002", "C001", "000"}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.texto);
        Sembrar(c, {u"DELETE FROM dato WHERE Dato='FilasFiltroDocumentos'"_s});
        if (caso.filas) {
            ASSERT_TRUE(c.Ejecutar(u"INSERT INTO dato (Dato, Valor) VALUES "
                                   "('FilasFiltroDocumentos', ?)"_s,
                                   {*caso.filas}));
        }
        CargarDatos();
        Buscar(*ventana, caso.texto);
        EXPECT_TRUE(ventana->GrillaBusqueda->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(ventana->GrillaBusqueda));
        EXPECT_EQ(Listados(*ventana), caso.codigos);
        EXPECT_TRUE(ventana->Dato[1]->text().isEmpty());
        // Esc goes back to the search box and the list goes away with the focus.
        QTest::keyClick(ventana->GrillaBusqueda, Qt::Key_Escape);
        EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(ventana->TxtBuscar));
        EXPECT_FALSE(ventana->GrillaBusqueda->isVisible());
    }
    // Name, street and IEPS registration show; code, telephone, condition and level do not.
    for (int i = 0; i < ModeloEmpresas::columnas; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ventana->GrillaBusqueda->isColumnHidden(i), i < 4);
    }
}

TEST_F(PartesTest, EnterEnLaListaCargaLaFilaElegida)
{
    DialogosGuionados guion;
    const auto ventana = Abrir(u"factura"_s);
    Mostrar(*ventana);
    ASSERT_FALSE(HasFatalFailure());
    ventana->ChkPrecios->setCheckState(Qt::Checked);
    Buscar(*ventana, u"lopez"_s);
    ventana->GrillaBusqueda->setCurrentIndex(ventana->DataBusqueda->index(1, 4));
    QTest::keyClick(ventana->GrillaBusqueda, Qt::Key_Return);
    EXPECT_EQ(ventana->TxtBuscar->text(), u"C002"_s);
    EXPECT_EQ(ventana->Dato[1]->text(), u"LOPEZ ANA MARIA"_s);
    // No payment form of its own.
    EXPECT_EQ(ventana->CmbFormaPago->currentText(), u"99 Otros"_s);
    // The focus moves on from the search box, and the list hides.
    EXPECT_FALSE(ventana->GrillaBusqueda->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(ventana->CmdBuscar));
}

TEST_F(PartesTest, AnchosDeLaListaDelRegistro)
{
    DialogosGuionados guion;
    Registro().SaveSetting(u"AnchoCol_BCL"_s, u"Col4"_s, u"3000"_s);
    Registro().SaveSetting(u"AnchoCol_BCL"_s, u"Col5"_s, u"99"_s);
    const auto ventana = Abrir(u"factura"_s);
    Mostrar(*ventana);
    ASSERT_FALSE(HasFatalFailure());
    Buscar(*ventana, u"lopez"_s);
    QTableView* grilla = ventana->GrillaBusqueda;
    EXPECT_EQ(grilla->columnWidth(4), TwipsAPixelesX(*grilla, 3000));
    EXPECT_TRUE(grilla->isColumnHidden(5));
    EXPECT_FALSE(grilla->isColumnHidden(6));
    grilla->horizontalHeader()->resizeSection(6, 150);
    EXPECT_EQ(Registro().GetSetting(u"AnchoCol_BCL"_s, u"Col6"_s, QString()),
              QString::number(PixelesATwipsX(*grilla, 150)));
    EXPECT_EQ(Registro().GetSetting(u"AnchoCol_BCL"_s, u"Col4"_s, QString()), u"3000"_s);
}

TEST_F(PartesTest, ProveedorNoTocaFormaCuentaNiRuta)
{
    DialogosGuionados guion;
    const auto ventana = Abrir(u"compra"_s);
    Mostrar(*ventana);
    ASSERT_FALSE(HasFatalFailure());
    ventana->ChkPrecios->setCheckState(Qt::Checked);
    ventana->CmbFormaPago->setEditText(u"01 Efectivo"_s);
    ventana->TxtNoCuenta->setText(u"999"_s);
    ventana->Dato[14]->setText(u"RUTA X"_s);
    Buscar(*ventana, u"P01"_s);
    EXPECT_EQ(ventana->Dato[1]->text(), u"ACME SA"_s);
    EXPECT_EQ(ventana->Dato[4]->text(), u"38000"_s);
    EXPECT_EQ(ventana->Dato[13]->text(), u"JUAN"_s);
    EXPECT_EQ(ventana->CmbCond->currentText(), u"MAY"_s);
    EXPECT_EQ(ventana->CmbFormaPago->currentText(), u"01 Efectivo"_s);
    EXPECT_EQ(ventana->TxtNoCuenta->text(), u"999"_s);
    EXPECT_EQ(ventana->Dato[14]->text(), u"RUTA X"_s);
    EXPECT_TRUE(ventana->Modelo().encabezado.RegIepsEmpresa.isEmpty());
}

TEST_F(PartesTest, DocumentoGuardadoConservaVendedorRutaYCondicionSinOferta)
{
    Sembrar(c,
            {u"INSERT INTO documento (No_Documento, Nombre_Documento, No_cliente, "
             "Estado_documento) VALUES (8, 'pedido', 'C001', '')"_s});
    DialogosGuionados guion; // any question fails the test
    const auto ventana = Abrir(u"venta"_s);
    Mostrar(*ventana);
    ASSERT_FALSE(HasFatalFailure());
    ventana->Modelo().NoDocumento = u"7"_s;
    ventana->Dato[13]->setText(u"VX"_s);
    ventana->Dato[14]->setText(u"RX"_s);
    ventana->CmbCond->setEditText(u"CONT"_s);
    Buscar(*ventana, u"C001"_s);
    EXPECT_EQ(ventana->Dato[2]->text(), u"Norte 1"_s);
    EXPECT_EQ(ventana->Dato[13]->text(), u"VX"_s);
    EXPECT_EQ(ventana->Dato[14]->text(), u"RX"_s);
    EXPECT_EQ(ventana->CmbCond->currentText(), u"CONT"_s);
    EXPECT_TRUE(cargas.empty());
}

TEST_F(PartesTest, NotaConPedidoPendientePreguntaUnaVez)
{
    Sembrar(c,
            {u"INSERT INTO documento (No_Documento, Control_Documento, Folio_Documento, "
             "Nombre_Documento, No_cliente, Estado_documento) VALUES "
             "(5, 50, 'A5', 'pedido', 'C003', ''), (6, 60, 'A6', 'pedido', 'C003', ''), "
             "(7, 70, 'A7', 'pedido', 'C003', 'Cerrado')"_s});
    DialogosGuionados guion{Respuesta::Si};
    const auto ventana = Abrir(u"venta"_s);
    Mostrar(*ventana);
    ASSERT_FALSE(HasFatalFailure());
    // The load runs the same search again, as loading a document does.
    ventana->AlCargarDocumento = [&](const QString& numero, const QString& tabla) {
        cargas.push_back({numero, tabla});
        Buscar(*ventana, u"C003"_s);
    };
    Buscar(*ventana, u"C003"_s);
    ASSERT_EQ(guion.Vistos().size(), 1u);
    const auto& visto = guion.Vistos()[0];
    EXPECT_EQ(visto.texto,
              u"Este cliente tiene pedido pendiente, ¿Deseas abrirlo y concluir la venta?"_s);
    EXPECT_EQ(visto.titulo, u"Aviso"_s);
    EXPECT_EQ(visto.icono, Icono::Pregunta);
    EXPECT_EQ(visto.botones, Botones::SiNo);
    EXPECT_EQ(visto.porDefecto, Respuesta::No);
    ASSERT_EQ(cargas.size(), 1u);
    EXPECT_EQ(cargas[0].numero, u"6"_s);
    EXPECT_EQ(cargas[0].tabla, u"documento"_s);
    EXPECT_TRUE(ventana->Modelo().NoDocumento.isEmpty());
    EXPECT_EQ(ventana->Modelo().origen.FolioOrigen, u"A6"_s);
    EXPECT_EQ(ventana->Modelo().origen.DocumentoOrigen, u"pedido"_s);
    EXPECT_EQ(ventana->Modelo().origen.TablaOrigen, u"documento"_s);

    // A later choice of the party asks again.
    guion.Responder(Respuesta::No);
    Buscar(*ventana, u"C003"_s);
    EXPECT_EQ(guion.Vistos().size(), 2u);
    EXPECT_EQ(cargas.size(), 1u);
}

TEST_F(PartesTest, OfertasPorTipo)
{
    Sembrar(c,
            {u"INSERT INTO documento (No_Documento, Control_Documento, Folio_Documento, "
             "Nombre_Documento, No_cliente, Estado_documento) VALUES "
             "(3, 30, 'Q3', 'cotizacion', 'C003', '')"_s,
             u"INSERT INTO documentoventa (No_Documento, Control_Documento, Folio_Documento, "
             "Nombre_Documento, No_cliente, Estado_documento) VALUES "
             "(11, 110, 'V11', 'venta', 'C003', 'Cancelado'), "
             "(9, 90, 'V9', 'venta', 'C003', '')"_s});
    struct Caso
    {
        QString tipo;
        QString codigo;
        QString pregunta; // empty: no offer
        QString noDocumento;
        QString tabla;
        QString folioOrigen;
        QString control;
    };
    const Caso casos[] = {
        {u"cotizacion"_s, u"C003"_s,
         u"Esta Persona o Empresa tiene cotizacion pendiente, ¿Deseas abrirlo y actualizarlo?"_s,
         u"3"_s, u"documento"_s, QString(), QString()},
        {u"devolucion"_s, u"C003"_s,
         u"¿Deseas abrir el último documento de venta que el cliente tiene registrado, para "
         "realizar la Devolución?"_s,
         u"11"_s, u"documentoventa"_s, u"V11"_s, u"110"_s},
        {u"devolucion"_s, u"C002"_s, QString(), {}, {}, {}, {}},
        {u"factura"_s, u"C003"_s, QString(), {}, {}, {}, {}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.tipo + u" "_s + caso.codigo);
        cargas.clear();
        DialogosGuionados guion;
        if (!caso.pregunta.isEmpty())
            guion.Responder(Respuesta::Si);
        const auto ventana = Abrir(caso.tipo);
        ventana->ChkPrecios->setCheckState(Qt::Checked);
        Buscar(*ventana, caso.codigo);
        if (caso.pregunta.isEmpty()) {
            EXPECT_TRUE(guion.Vistos().empty());
            EXPECT_TRUE(cargas.empty());
            continue;
        }
        ASSERT_EQ(guion.Vistos().size(), 1u);
        EXPECT_EQ(guion.Vistos()[0].texto, caso.pregunta);
        ASSERT_EQ(cargas.size(), 1u);
        EXPECT_EQ(cargas[0].numero, caso.noDocumento);
        EXPECT_EQ(cargas[0].tabla, caso.tabla);
        const bool guardado = caso.tipo == u"cotizacion"_s;
        EXPECT_EQ(ventana->Modelo().NoDocumento, guardado ? caso.noDocumento : QString());
        EXPECT_EQ(ventana->Modelo().origen.FolioOrigen, caso.folioOrigen);
        EXPECT_EQ(ventana->Modelo().origen.TablaOrigen, guardado ? QString() : caso.tabla);
        if (!guardado) {
            EXPECT_EQ(ventana->Modelo().origen.NumeroControl, caso.control);
        }
    }
}

TEST_F(PartesTest, NombreEditableSoloConElCodigoGenerico)
{
    DialogosGuionados guion;
    const auto ventana = Abrir(u"factura"_s);
    Mostrar(*ventana);
    ASSERT_FALSE(HasFatalFailure());
    ventana->ChkPrecios->setCheckState(Qt::Checked);
    // "Ubicación": its boxes can take the focus.
    ventana->TabStrip2->setCurrentIndex(1);
    const struct
    {
        QString codigo;
        QString nombre;
    } casos[] = {{u"C003"_s, u"BETO CRUZ"_s}, {u"000"_s, u"PUBLICO EN GENERALxy"_s}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.codigo);
        Buscar(*ventana, caso.codigo);
        ventana->Dato[1]->setFocus();
        QCoreApplication::processEvents();
        QTest::keyClick(ventana->Dato[1], Qt::Key_End);
        QTest::keyClicks(ventana->Dato[1], u"xy"_s);
        EXPECT_EQ(ventana->Dato[1]->text(), caso.nombre);
        // Another box taking the focus makes the name read-only again.
        ventana->Dato[2]->setFocus();
        EXPECT_TRUE(ventana->Dato[1]->isReadOnly());
    }
}

TEST_F(PartesTest, BusquedaConOtraListaNoCambiaElIepsDelClienteCargado)
{
    DialogosGuionados guion;
    // "Desglosar Impuestos": the document recalculation works the IEPS out by the party.
    Registro().SaveSetting(AjusteMostrarDesglose(u"factura"_s), u"1"_s);
    const auto ventana = Abrir(u"factura"_s);
    Mostrar(*ventana);
    ASSERT_FALSE(HasFatalFailure());
    ventana->ChkPrecios->setCheckState(Qt::Checked);
    ventana->ChkDescuento->setChecked(false);
    ConLineas(*ventana);
    const struct
    {
        QString cargado;
        std::string ieps;
    } casos[] = {{u"C001"_s, "0.000000"}, {u"C002"_s, "1.600000"}};
    guion.PermitirMas(); // the discount and re-price questions: No
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.cargado);
        Buscar(*ventana, caso.cargado);
        // A search listing the other party, not loading it.
        Buscar(*ventana, u"lopez ana"_s);
        ventana->GrillaBusqueda->setCurrentIndex(
            ventana->DataBusqueda->index(caso.cargado == u"C001"_s ? 1 : 0, 4));
        ventana->CalcularTotalesDocumento();
        EXPECT_EQ(Filas(c, u"SELECT Ieps FROM documentoaux WHERE Codigo='A'"_s),
                  std::vector<std::string>{caso.ieps});
    }
}

TEST_F(PartesTest, CondicionTecleadaSoloAplicaUnCodigoCompleto)
{
    DialogosGuionados guion;
    const auto ventana = Abrir(u"factura"_s);
    Mostrar(*ventana);
    ASSERT_FALSE(HasFatalFailure());
    ventana->ChkPrecios->setCheckState(Qt::Checked);
    ASSERT_EQ(ventana->CmbCond->count(), 4);
    EXPECT_EQ(ventana->CmbCond->itemText(3), u"Mostrar Condiciones de Pago"_s);
    EXPECT_TRUE(ventana->CmbCond->currentText().isEmpty());
    ventana->CmbCond->setFocus();
    const struct
    {
        char tecla;
        int nivel;
    } pasos[] = {{'C', 0}, {'R', 0}, {'3', 0}, {'0', 3}};
    for (const auto& paso : pasos) {
        SCOPED_TRACE(paso.tecla);
        QTest::keyClick(ventana->CmbCond->lineEdit(), paso.tecla);
        EXPECT_EQ(ventana->CmbPrecio->currentIndex(), paso.nivel);
        EXPECT_EQ(ventana->NivelPrecio, paso.nivel);
    }
    EXPECT_EQ(ventana->CmbCond->currentText(), u"CR30"_s);
    // A level of 0 is no level: the first one is taken.
    ventana->CmbCond->setCurrentIndex(ventana->CmbCond->findText(u"CONT"_s));
    EXPECT_EQ(ventana->CmbPrecio->currentIndex(), 1);
    EXPECT_EQ(ventana->NivelPrecio, 1);
    EXPECT_TRUE(guion.Vistos().empty());
}

TEST_F(PartesTest, CatalogoDeCondiciones)
{
    DialogosGuionados guion;
    int aperturas = 0;
    bool aceptar = false;
    RegistroVentanas::Registrar(u"FrmCondPago"_s, [&] {
        ++aperturas;
        EXPECT_EQ(modModulo::EstadoDialogo, 42);
        if (aceptar) {
            EXPECT_TRUE(c.Ejecutar(u"INSERT INTO condpago (Codigo_cond, PrecioVenta) "
                                   "VALUES ('NUEVA', 2)"_s));
        }
        modModulo::EstadoDialogo = aceptar ? 1 : 0;
    });
    const auto ventana = Abrir(u"factura"_s);
    ventana->ChkPrecios->setCheckState(Qt::Checked);
    QComboBox* cond = ventana->CmbCond;
    cond->setCurrentIndex(cond->count() - 1);
    Q_EMIT cond->activated(cond->count() - 1);
    EXPECT_EQ(aperturas, 1);
    EXPECT_EQ(cond->currentIndex(), 1);
    EXPECT_EQ(cond->currentText(), cond->itemText(1));

    aceptar = true;
    cond->setCurrentIndex(cond->count() - 1);
    EXPECT_EQ(aperturas, 2);
    ASSERT_EQ(cond->count(), 5);
    EXPECT_EQ(modModulo::EstadoDialogo, 0);
    EXPECT_EQ(cond->currentIndex(), 3);
    EXPECT_EQ(cond->currentText(), cond->itemText(3));
    EXPECT_EQ(cond->itemText(4), u"Mostrar Condiciones de Pago"_s);
    EXPECT_EQ(ventana->CondicionAnterior, cond->currentText());
}

TEST_F(PartesTest, SinDerechoDePreciosElPrimerNivelQuedaFijo)
{
    DialogosGuionados guion;
    const auto ventana = Abrir(u"factura"_s);
    Mostrar(*ventana);
    ASSERT_FALSE(HasFatalFailure());
    ventana->ChkPrecios->setCheckState(Qt::Unchecked);
    Buscar(*ventana, u"C002"_s);
    EXPECT_EQ(ventana->CmbCond->currentText(), u"MAY"_s);
    EXPECT_EQ(ventana->NivelPrecio, 2);
    EXPECT_EQ(ventana->CmbPrecio->currentIndex(), 2);

    ventana->CmbPrecio->setCurrentIndex(4);
    Q_EMIT ventana->CmbPrecio->activated(4);
    EXPECT_EQ(ventana->CmbPrecio->currentIndex(), 2);
    EXPECT_EQ(ventana->NivelPrecio, 2);

    ventana->CmbCond->setFocus();
    ventana->CmbCond->setCurrentIndex(ventana->CmbCond->findText(u"CR30"_s));
    EXPECT_EQ(ventana->CmbCond->currentText(), u"MAY"_s);
    // Another party's condition snaps back as well.
    Buscar(*ventana, u"C001"_s);
    EXPECT_EQ(ventana->CmbCond->currentText(), u"MAY"_s);
    EXPECT_EQ(ventana->CmbPrecio->currentIndex(), 2);
    EXPECT_TRUE(guion.Vistos().empty());
}

TEST_F(PartesTest, NivelConLineasPreguntaYNoConservaLosPrecios)
{
    const auto ventana = Abrir(u"factura"_s);
    ventana->ChkPrecios->setCheckState(Qt::Checked);
    ConLineas(*ventana);
    const std::vector<std::string> antes = Lineas();
    {
        DialogosGuionados guion{Respuesta::No};
        ventana->CmbPrecio->setCurrentIndex(2);
        Q_EMIT ventana->CmbPrecio->activated(2);
        ASSERT_EQ(guion.Vistos().size(), 1u);
        EXPECT_EQ(guion.Vistos()[0].texto,
                  u"¿Deseas establecer los productos listados al precio que acabas de elegir?"_s);
        EXPECT_EQ(guion.Vistos()[0].porDefecto, Respuesta::No);
        EXPECT_EQ(Lineas(), antes);
        EXPECT_EQ(ventana->NivelPrecio, 2);
        EXPECT_EQ(ventana->Modelo().DocumentoModificado, 0);
    }
    {
        DialogosGuionados guion{Respuesta::Si};
        ventana->CmbPrecio->setCurrentIndex(3);
        Q_EMIT ventana->CmbPrecio->activated(3);
        EXPECT_EQ(Lineas(),
                  (std::vector<std::string>{"A | 30.000000 | 60.000000 | 1.000000",
                                            "ZZ | 7.000000 | 7.000000 | 1.000000"}));
        EXPECT_EQ(ventana->Modelo().DocumentoModificado, 1);
    }
    {
        // The condition's discount goes into every line on Yes.
        DialogosGuionados guion{Respuesta::Si};
        ventana->ChkDescuento->setChecked(true);
        ventana->CmbCond->setCurrentIndex(ventana->CmbCond->findText(u"CR30"_s));
        ASSERT_EQ(guion.Vistos().size(), 1u);
        EXPECT_EQ(guion.Vistos()[0].texto, u"¿Desea cambiar los valores de descuento actuales?"_s);
        EXPECT_EQ(Filas(c, u"SELECT Descuento FROM documentoaux WHERE FolioTabla=4"_s),
                  (std::vector<std::string>{"5.000000", "5.000000"}));
    }
}

TEST_F(PartesTest, NivelNuevoConImpuestosDesglosadosRecalculaElIva)
{
    // Level 1 gives 21.03 / 1.16 = 18.13 before IVA (2.90); level 2 gives 22.00 / 1.16 = 18.97
    // (IVA 3.04, total 22.01).
    Sembrar(c,
            {u"INSERT INTO producto (Codigo_producto, Nombre_producto, P1_producto, "
             "P2_producto, Ieps_producto, Iva_producto) VALUES ('A', 'A', 21.03, 22, '0', "
             "'16')"_s});
    for (const quint8 descuentoConIva : {0, 1}) {
        SCOPED_TRACE(int(descuentoConIva));
        modModulo::DescuentoConIva = descuentoConIva;
        c.Ejecutar(u"DELETE FROM documentoaux"_s);
        Sembrar(c,
                {u"INSERT INTO documentoaux (Codigo, Cantidad, Precio, Importe, Iva, Total, "
                 "FolioTabla) VALUES ('A', 1, 18.13, 18.13, 2.90, 21.03, 4)"_s});
        Registro().SaveSetting(AjusteMostrarDesglose(u"factura"_s), u"1"_s);
        const auto ventana = Abrir(u"factura"_s);
        ASSERT_TRUE(ventana->OptDesglose[1]->isChecked());
        ventana->Modelo().FolioTabla = u"4"_s;
        ventana->DataProductos->Leer(u"4"_s);
        ventana->ActualizarDataProductos();
        ASSERT_EQ(ventana->TxtTotales[3]->text(), u"2.90"_s);

        DialogosGuionados guion{Respuesta::Si};
        ventana->CmbPrecio->setCurrentIndex(2);
        Q_EMIT ventana->CmbPrecio->activated(2);
        ASSERT_EQ(guion.Vistos().size(), 1u);
        EXPECT_EQ(Filas(c,
                        u"SELECT Precio, Importe, ROUND(Iva, 2), ROUND(Total, 2) "
                        "FROM documentoaux WHERE FolioTabla=4"_s),
                  std::vector<std::string>{"18.970000 | 18.970000 | 3.04 | 22.01"});
        EXPECT_EQ(ventana->TxtTotales[0]->text(), u"18.97"_s);
        EXPECT_EQ(ventana->TxtTotales[3]->text(), u"3.04"_s);
        EXPECT_EQ(ventana->TxtTotales[4]->text(), u"22.01"_s);
        // What the save stores comes from the same lines.
        const std::optional<TotalesDocumento> totales = LeerTotalesDocumento(c, u"4"_s);
        ASSERT_TRUE(totales);
        EXPECT_NEAR(totales->Iva, 3.04, 0.005);
        EXPECT_NEAR(totales->Total, 22.01, 0.005);
    }
}

TEST_F(PartesTest, BusquedaYRegistroSegunElFoco)
{
    std::vector<std::string> abiertas;
    const auto registrar = [&](const QString& nombre, std::function<void()> efecto) {
        RegistroVentanas::Registrar(nombre, [&abiertas, nombre, efecto] {
            abiertas.push_back(nombre.toStdString());
            EXPECT_EQ(modModulo::EstadoDialogo, 42);
            efecto();
        });
    };
    double valorProducto = -1;
    registrar(u"FrmBuscaProducto"_s, [&] {
        valorProducto = modModulo::ValorDialogo;
        modModulo::EstadoDialogo = 0;
    });
    registrar(u"FrmBuscaCliente"_s, [] {
        modModulo::ParametroDialogo1 = u"C002"_s;
        modModulo::EstadoDialogo = 1;
    });
    registrar(u"FrmBuscaProveedor"_s, [] {
        modModulo::ParametroDialogo1 = u"P01"_s;
        modModulo::ParametroDialogo2 = u"ACME SA"_s;
        modModulo::EstadoDialogo = 1;
    });
    registrar(u"FrmAltaCliente"_s, [] {
        modModulo::ParametroDialogo1 = u"C009"_s;
        modModulo::EstadoDialogo = 1;
    });
    registrar(u"FrmAltaProducto"_s, [] { modModulo::EstadoDialogo = 0; });

    DialogosGuionados guion;
    const auto venta = Abrir(u"factura"_s);
    venta->CmbPrecio->setCurrentIndex(4);
    venta->GrillaActiva = 1;
    ASSERT_TRUE(venta->EjecutarComando(Comando::Busqueda));
    EXPECT_EQ(valorProducto, 4);
    ASSERT_TRUE(venta->EjecutarComando(Comando::Registro));
    venta->GrillaActiva = 0;
    ASSERT_TRUE(venta->EjecutarComando(Comando::Busqueda));
    EXPECT_EQ(venta->TxtBuscar->text(), u"C002"_s);
    ASSERT_TRUE(venta->EjecutarComando(Comando::Registro));
    EXPECT_EQ(venta->TxtBuscar->text(), u"C009"_s);

    const auto compra = Abrir(u"compra"_s);
    ASSERT_TRUE(compra->EjecutarComando(Comando::Busqueda));
    EXPECT_EQ(compra->TxtBuscar->text(), u"ACME SA"_s);
    // A customer registered from a supplier window would put a customer code in its search.
    ASSERT_TRUE(compra->EjecutarComando(Comando::Registro));
    EXPECT_EQ(compra->TxtBuscar->text(), u"ACME SA"_s);
    EXPECT_EQ(abiertas,
              (std::vector<std::string>{"FrmBuscaProducto", "FrmAltaProducto", "FrmBuscaCliente",
                                        "FrmAltaCliente", "FrmBuscaProveedor"}));
}

TEST_F(PartesTest, CtrlADesdeUnCampoDeTextoEsElRegistroRapido)
{
    std::vector<std::string> abiertas;
    for (const QString& nombre : {u"FrmAltaCliente"_s, u"FrmAltaProducto"_s})
        RegistroVentanas::Registrar(nombre, [&abiertas, nombre] {
            abiertas.push_back(nombre.toStdString());
            modModulo::EstadoDialogo = 0;
        });
    FrmPrincipal principal(ImpresorasSistema{});
    principal.show();
    RegistrarVentanasDocumentos();
    modModulo::EstadoDialogo = 0;
    modModulo::ParametroDialogo1 = u"factura"_s;
    ASSERT_TRUE(AbrirDocumento());
    auto* ventana = qobject_cast<FrmDocumentos*>(principal.HijaActiva());
    ASSERT_NE(ventana, nullptr);
    QElapsedTimer reloj;
    reloj.start();
    while (!principal.isActiveWindow() && reloj.elapsed() < 2000) {
        principal.activateWindow();
        QApplication::setActiveWindow(&principal);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    ASSERT_TRUE(principal.isActiveWindow());

    DialogosGuionados guion;
    // The party's search box: a customer is registered.
    ventana->TxtBuscar->setFocus();
    QTest::keyClicks(ventana->TxtBuscar, u"C0"_s);
    ASSERT_EQ(QApplication::focusWidget(), ventana->TxtBuscar);
    QTest::keyClick(ventana->TxtBuscar, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(abiertas, std::vector<std::string>{"FrmAltaCliente"});
    EXPECT_FALSE(ventana->TxtBuscar->hasSelectedText());

    // The code cell's editor in the lines grid: a product is registered.
    ventana->Grilla->setFocus();
    QCoreApplication::processEvents();
    const QModelIndex celda =
        ventana->DataProductos->index(ventana->DataProductos->rowCount() - 1, 1);
    ventana->Grilla->setCurrentIndex(celda);
    ventana->Grilla->edit(celda);
    QLineEdit* editor = nullptr;
    for (QLineEdit* caja : ventana->Grilla->viewport()->findChildren<QLineEdit*>())
        if (caja->isVisible())
            editor = caja;
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(QApplication::focusWidget(), editor);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(abiertas, (std::vector<std::string>{"FrmAltaCliente", "FrmAltaProducto"}));
    EXPECT_TRUE(guion.Vistos().empty());

    DialogosGuionados cierre{Respuesta::No};
    cierre.PermitirMas();
    principal.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(PartesTest, ClientePredeterminadoYToolTipDelNombre)
{
    struct Globo : Plumeta
    {
        void MostrarToolTip(QWidget* control, const QString& titulo, const QString& texto,
                            int icono, int transparencia) override
        {
            vistos.push_back({control, titulo, texto, icono, transparencia});
        }
        struct Visto
        {
            QWidget* control;
            QString titulo;
            QString texto;
            int icono;
            int transparencia;
        };
        std::vector<Visto> vistos;
    } globo;
    Servicio<Plumeta>::Instalar(&globo);
    DialogosGuionados guion;
    const auto ventana = Abrir(u"factura"_s);
    ventana->Dato[15]->setText(u"C003"_s);
    // "Ubicación": its boxes take the pointer.
    ventana->TabStrip2->setCurrentIndex(1);
    EXPECT_EQ(Registro().GetSetting(u"factura"_s, u"ClientePredeterminado"_s, QString()),
              u"C003"_s);

    const auto mover = [&](QWidget* destino) {
        QMouseEvent movimiento(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton,
                               Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(destino, &movimiento);
    };
    mover(ventana->Dato[2]);
    EXPECT_EQ(ventana->ToolTipMostrado, 1);
    mover(ventana->Dato[1]);
    EXPECT_TRUE(globo.vistos.empty());
    mover(ventana->FrmCliente[0]);
    mover(ventana->Dato[1]);
    ASSERT_EQ(globo.vistos.size(), 1u);
    EXPECT_EQ(globo.vistos[0].control, static_cast<QWidget*>(ventana->Dato[1]));
    EXPECT_EQ(globo.vistos[0].titulo, u"              Nombre del cliente"_s);
    EXPECT_EQ(globo.vistos[0].texto,
              u"\n       Muestra a que cliente se esta elaborando el documento."_s);
    EXPECT_EQ(globo.vistos[0].icono, 0);
    EXPECT_EQ(globo.vistos[0].transparencia, 100);
    Servicio<Plumeta>::Instalar(nullptr);
}

TEST_F(PartesTest, FotoDelClienteDesdeLaBase)
{
    QImage imagen(8, 6, QImage::Format_RGB32);
    imagen.fill(Qt::red);
    QByteArray jpeg;
    QBuffer salida(&jpeg);
    salida.open(QIODevice::WriteOnly);
    ASSERT_TRUE(imagen.save(&salida, "JPG"));
    ASSERT_TRUE(c.Ejecutar(u"INSERT INTO fotocliente (codigo_fotocliente, Imagen1) VALUES "
                           "('C001', ?), ('C002', NULL)"_s,
                           {jpeg}));
    DialogosGuionados guion;
    guion.PermitirMas();
    const auto ventana = Abrir(u"factura"_s);
    ventana->ChkPrecios->setCheckState(Qt::Checked);
    const struct
    {
        bool mostrar;
        QString codigo;
        bool conFoto;
    } casos[] = {{true, u"C001"_s, true},
                 {true, u"C002"_s, false},
                 {true, u"C001"_s, true},
                 {false, u"C001"_s, false}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.codigo + (caso.mostrar ? u" con"_s : u" sin"_s));
        ventana->ChkMostrarImagen->setChecked(caso.mostrar);
        Buscar(*ventana, caso.codigo);
        const QPixmap foto = ventana->ImgProducto->pixmap();
        EXPECT_EQ(!foto.isNull(), caso.conFoto);
        if (caso.conFoto) {
            EXPECT_EQ(foto.size(), QSize(8, 6));
        }
    }
}

TEST_F(PartesTest, RegistroSinDerechoNoAbreNada)
{
    int aperturas = 0;
    for (const QString& nombre : {u"FrmAltaCliente"_s, u"FrmAltaProducto"_s})
        RegistroVentanas::Registrar(nombre, [&] { ++aperturas; });
    modModulo::UsuarioActual->Cliente.Crear = 0;
    modModulo::UsuarioActual->Producto.Crear = 0;
    DialogosGuionados guion{Respuesta::Aceptar, Respuesta::Aceptar}; // the two refusals
    const auto ventana = Abrir(u"factura"_s);
    ventana->TxtBuscar->setText(u"C001"_s);
    for (const quint8 grilla : {0, 1}) {
        SCOPED_TRACE(grilla);
        ventana->GrillaActiva = grilla;
        ASSERT_TRUE(ventana->EjecutarComando(Comando::Registro));
    }
    EXPECT_EQ(aperturas, 0);
    EXPECT_EQ(guion.Vistos().size(), 2u);
    EXPECT_EQ(ventana->TxtBuscar->text(), u"C001"_s);
}
