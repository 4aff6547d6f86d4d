/*
 * Checks the option and permission tabs of the document window: what each control saves, how it
 * changes the lines and totals, and which frames can be seen and used with the user's rights. A
 * test opens a window with Abrir, works a control and reads the effect from the widgets, Registro
 * or documentoaux. The session has to exist before the window opens, because the window takes its
 * rights from it: PestanasConDerechos logs in a user with full rights, while tests on plain
 * PestanasTest build their own. Lines go straight into set 4 of the table, so the totals show them
 * only after something recalculates.
 */
#include <memory>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHeaderView>
#include <QLayoutItem>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTableView>
#include <QTimer>

#include "core/Registro.h"
#include "core/actualizacion/PasosActualizacion.h"
#include "core/db/Conexion.h"
#include "core/modModulo.h"
#include "core/ventanas/RegistroVentanas.h"
#include "documents/FrmDocumentos.h"
#include "documents/ModeloLineas.h"
#include "documents/VentanaDocumentoDePrueba.h"
#include "support/Ayudas.h"
#include "support/BaseDePrueba.h"
#include "support/DialogosGuionados.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

// Positions in DataProductos, used to ask whether a cell can be edited.
constexpr int columnaPrecio = 4;
constexpr int columnaDescuento = 5;

// A user who may do all that these tabs ask for. Tests that need a refusal start from this one and
// lower a single right, so the refusal can have no other cause.
clsPermisosUsuario UsuarioConDerechos()
{
    clsPermisosUsuario usuario = SesionDePrueba::UsuarioDePrueba();
    // The list holds pointers to the members of the local copy, so the loop changes that copy and
    // nothing shared.
    for (clsPermisosDocumentos* registro :
         {&usuario.Venta, &usuario.Factura, &usuario.Salida, &usuario.Compra, &usuario.Cobro,
          &usuario.Pago, &usuario.NotaCredito})
        registro->Crear = 1;
    usuario.ModificarDescuentos = 1;
    usuario.ModificarPermisos = 1;
    usuario.AdministrarFolios = 1;
    return usuario;
}

class PestanasTest : public ::testing::Test
{
protected:
    std::unique_ptr<FrmDocumentos> Abrir(const QString& tipo, int modo = 0)
    {
        return VentanaDocumentoDePrueba{.tipo = tipo, .modo = modo}.Abrir();
    }

    /// Two lines of set 4, three articles, shown in `ventana`.
    void ConLineas(FrmDocumentos& ventana)
    {
        // 2 of A at 10 and 1 of B at 5 give 2 + 1 = 3 articles, the figure later looked for in
        // TxtTotales[5].
        Sembrar(c,
                {u"INSERT INTO documentoaux (Codigo, Cantidad, Precio, Importe, FolioTabla) "
                 "VALUES ('A', 2, 10, 20, 4), ('B', 1, 5, 5, 4)"_s});
        // Must be the same set number as in the rows above, or the recalculation would work on
        // another set.
        ventana.Modelo().FolioTabla = u"4"_s;
        ventana.DataProductos->Leer(u"4"_s);
    }

    // Asks the model about row 0, so lines have to be loaded first; without a row the index is
    // invalid.
    static bool Editable(const FrmDocumentos& ventana, int columna)
    {
        const ModeloLineas& modelo = *ventana.DataProductos;
        return modelo.flags(modelo.index(0, columna)).testFlag(Qt::ItemIsEditable);
    }

    // The default text tells a setting never saved from one saved as "0".
    static QString Opcion(const QString& tipo, const QString& clave)
    {
        return Registro().GetSetting(tipo, clave, u"sin valor"_s);
    }

    // Declaration order matters: c is bound to a connection inside bd, so bd has to be built
    // first.
    BaseDePrueba bd{VersionActual};
    Conexion& c = bd.ConexionPrueba();
};

class PestanasConDerechos : public PestanasTest
{
protected:
    // As a member of the derived class it is built after bd and destroyed before it, so the
    // session never outlives its database.
    SesionDePrueba sesion{bd, UsuarioConDerechos()};
};

} // namespace

TEST_F(PestanasConDerechos, PagoInmediatoDelModoQuedaGuardado)
{
    // The opposite value is stored first, so a "1" afterwards can only come from the mode.
    Registro().SaveSetting(u"venta"_s, u"PagoInmediato"_s, u"0"_s);
    {
        // Mode 101 opens the window with immediate payment ticked. The inner scope destroys the
        // window, so the later one, opened without that mode, can only know it from the stored
        // setting.
        const auto ventana = Abrir(u"venta"_s, 101);
        EXPECT_TRUE(ventana->ChkPago->isChecked());
    }
    EXPECT_EQ(Opcion(u"venta"_s, u"PagoInmediato"_s), u"1"_s);
    const auto siguiente = Abrir(u"venta"_s);
    EXPECT_TRUE(siguiente->ChkPago->isChecked());
}

TEST_F(PestanasConDerechos, CadaOpcionSeGuardaPorTipo)
{
    // Pointers to members, not to widgets, let the same table be applied to each of the three
    // windows below.
    const struct
    {
        QCheckBox* FrmDocumentos::*control;
        const char16_t* clave;
    } opciones[] = {
        {&FrmDocumentos::ChkModoLector, u"ModoLector"},
        {&FrmDocumentos::ChkMostrarImagen, u"MostrarImagen"},
        {&FrmDocumentos::ChkPedido, u"RegresarApedido"},
        {&FrmDocumentos::ChkColumnaPrecios, u"ColumnaPrecios"},
        {&FrmDocumentos::ChkDescuento, u"AplicarDescuento"},
        {&FrmDocumentos::ChkConservarCliente, u"ConservarCliente"},
        {&FrmDocumentos::ChkAcumulado, u"ProductosAcumulados"},
        {&FrmDocumentos::ChkExistenciasCero, u"ExistenciasCero"},
        {&FrmDocumentos::ChkDescuentoEnDinero, u"DescuentoEnDinero"},
        {&FrmDocumentos::ChkActualizarInventario, u"ActualizarInventario"},
    };
    {
        const auto venta = Abrir(u"venta"_s);
        // click() emits clicked as a user's press does, which setChecked() would not. The setting
        // is read while the window is still open, so saving cannot be waiting for it to close.
        for (const auto& opcion : opciones) {
            SCOPED_TRACE(QString::fromUtf16(opcion.clave));
            (venta.get()->*opcion.control)->click();
            EXPECT_EQ(Opcion(u"venta"_s, QString::fromUtf16(opcion.clave)), u"1"_s);
        }
    }
    const auto otraVenta = Abrir(u"venta"_s);
    const auto factura = Abrir(u"factura"_s);
    for (const auto& opcion : opciones) {
        SCOPED_TRACE(QString::fromUtf16(opcion.clave));
        EXPECT_TRUE((otraVenta.get()->*opcion.control)->isChecked());
        EXPECT_FALSE((factura.get()->*opcion.control)->isChecked());
        // Compared with "1" and not with "0", because an option of a type nobody has touched may
        // have no value at all.
        EXPECT_NE(Opcion(u"factura"_s, QString::fromUtf16(opcion.clave)), u"1"_s);
    }
    // Unticked, the next window of the type opens unticked.
    otraVenta->ChkDescuento->click();
    EXPECT_EQ(Opcion(u"venta"_s, u"AplicarDescuento"_s), u"0"_s);
    // This window lives only until the end of the statement.
    EXPECT_FALSE(Abrir(u"venta"_s)->ChkDescuento->isChecked());
}

TEST_F(PestanasConDerechos, LosDescuentosRecalculanElDocumento)
{
    for (QCheckBox* FrmDocumentos::*control :
         {&FrmDocumentos::ChkDescuento, &FrmDocumentos::ChkDescuentoEnDinero}) {
        const auto ventana = Abrir(u"venta"_s);
        // The second round inserts the same two lines in the same set; without this there would be
        // four lines and 6 articles instead of 3.
        c.Ejecutar(u"DELETE FROM documentoaux"_s);
        ConLineas(*ventana);
        // The lines are in the set, the panel does not show them yet.
        EXPECT_NE(ventana->TxtTotales[5]->text(), u"3"_s);
        (ventana.get()->*control)->click();
        EXPECT_EQ(ventana->TxtTotales[5]->text(), u"3"_s);
    }
}

TEST_F(PestanasConDerechos, InventarioAlGuardarModificaElDocumento)
{
    const auto ventana = Abrir(u"venta"_s);
    ASSERT_EQ(ventana->Modelo().DocumentoModificado, 0);
    ventana->ChkActualizarInventario->click();
    EXPECT_EQ(ventana->Modelo().DocumentoModificado, 1);
    // Reset so that the second click is judged on its own: ticking and unticking both count as a
    // change to the document.
    ventana->Modelo().DocumentoModificado = 0;
    ventana->ChkActualizarInventario->click();
    EXPECT_EQ(ventana->Modelo().DocumentoModificado, 1);
}

TEST_F(PestanasConDerechos, BloquearPreciosSalvoEnFechasDeEntrega)
{
    const struct
    {
        const char16_t* tipo;
        bool bloquea;
    } casos[] = {{u"venta", true}, {u"fechaentrega", false}};
    for (const auto& caso : casos) {
        const QString tipo = QString::fromUtf16(caso.tipo);
        SCOPED_TRACE(tipo);
        c.Ejecutar(u"DELETE FROM documentoaux"_s);
        const auto ventana = Abrir(tipo);
        ConLineas(*ventana);
        ventana->ActualizarDataProductos();
        const int columnas = ventana->DataProductos->columnCount();
        // The state of every column is noted before the click, so the loop below can show that the
        // price is the one column that changes and that no other is locked with it.
        QList<bool> antes;
        for (int i = 0; i < columnas; ++i)
            antes.append(Editable(*ventana, i));
        ventana->ChkColumnaPrecios->click();
        // The setting is saved even for delivery dates, where it locks nothing.
        EXPECT_EQ(Opcion(tipo, u"ColumnaPrecios"_s), u"1"_s);
        for (int i = 0; i < columnas; ++i) {
            SCOPED_TRACE(i);
            const bool cambia = caso.bloquea && i == columnaPrecio;
            EXPECT_EQ(Editable(*ventana, i), cambia ? !antes[i] : antes[i]);
        }
        if (caso.bloquea) {
            // Editable at first, so the change found above was a lock and not an unlock; the
            // second click takes it off.
            EXPECT_TRUE(antes[columnaPrecio]);
            ventana->ChkColumnaPrecios->click();
            EXPECT_TRUE(Editable(*ventana, columnaPrecio));
        }
    }
}

TEST_F(PestanasConDerechos, FuenteDeLasCuadriculas)
{
    const auto ventana = Abrir(u"venta"_s);
    const QFont inicial = ventana->Grilla->font();
    QFont pequena(u"Arial"_s);
    pequena.setPointSizeF(5);
    QFont grande(u"Arial"_s);
    grande.setPointSizeF(12);
    grande.setBold(true);

    // Three presses of the button get three answers: a 5 point font, which is too small and
    // refused, a cancelled dialog, and a 12 point bold one, which is applied.
    DialogosGuionados guion;
    guion.ResponderFuente(pequena);
    guion.ResponderFuente(std::nullopt);
    guion.ResponderFuente(grande);
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        ventana->CmdFuente->click();
        EXPECT_EQ(ventana->Grilla->font(), inicial);
        // Neither the refused font nor the cancelled dialog may leave anything behind, on the grid
        // or in the settings.
        EXPECT_EQ(Registro().GetSetting(u"DOC"_s, u"FuenteGrilla"_s, u"nada"_s), u"nada"_s);
    }
    ventana->CmdFuente->click();
    ASSERT_EQ(guion.Vistos().size(), 3u);
    EXPECT_EQ(guion.Vistos()[0].tipo, DialogosGuionados::Tipo::Fuente);
    EXPECT_EQ(guion.Vistos()[0].titulo, u"Formato de Texto Para las Cuadriculas"_s);
    EXPECT_EQ(ventana->Grilla->font().pointSizeF(), 12);
    EXPECT_TRUE(ventana->Grilla->font().bold());
    EXPECT_EQ(ventana->Grilla2->font(), ventana->Grilla->font());
    const Registro registro;
    // Compared with the font in the grid, so what is stored is what was really applied.
    EXPECT_EQ(registro.GetSetting(u"DOC"_s, u"FuenteGrilla"_s, QString()),
              ventana->Grilla->font().family());
    EXPECT_EQ(registro.GetSetting(u"DOC"_s, u"TamañoGrilla"_s, QString()), u"12"_s);
    // The bold flag is kept as the word True, not as 1, unlike the tick boxes.
    EXPECT_EQ(registro.GetSetting(u"DOC"_s, u"NegritaGrilla"_s, QString()), u"True"_s);

    // Every later document window, of any type, takes it.
    const auto otra = Abrir(u"compra"_s);
    EXPECT_EQ(otra->Grilla->font().pointSizeF(), 12);
    EXPECT_TRUE(otra->Grilla->font().bold());
    EXPECT_EQ(otra->Grilla2->font(), otra->Grilla->font());
}

TEST_F(PestanasConDerechos, DesglosarUnDocumentoGuardadoNoGuardaElModo)
{
    modModulo::DecMoneda = 2;
    // With IVA at 16 and no IEPS, a price of 116 with tax is 116 / 1.16 = 100 without it, and the
    // amount for two goes from 232 to 200.
    Sembrar(c,
            {u"INSERT INTO producto (Codigo_producto, Nombre_producto, Ieps_producto, "
             "Iva_producto) VALUES ('A', 'A', '0', '16')"_s});
    const auto ventana = Abrir(u"venta"_s);
    Sembrar(c,
            {u"INSERT INTO documentoaux (Codigo, Cantidad, Precio, Importe, FolioTabla) "
             "VALUES ('A', 2, 116, 232, 4)"_s});
    ventana->Modelo().FolioTabla = u"4"_s;
    ventana->DataProductos->Leer(u"4"_s);
    ventana->ActualizarDataProductos();
    // With a number the document counts as a saved one, whose mode must not become the habit of
    // its type.
    ventana->Modelo().NoDocumento = u"12"_s;
    ASSERT_FALSE(ventana->TxtTotales[0]->text().isEmpty());
    ASSERT_EQ(Opcion(u"venta"_s, u"MostrarDesglose"_s), u"sin valor"_s);

    // Yes accepts converting the prices of the lines to the new mode.
    DialogosGuionados guion{Respuesta::Si};
    ventana->OptDesglose[1]->click();
    ASSERT_EQ(guion.Vistos().size(), 1u);
    EXPECT_EQ(guion.Vistos()[0].titulo, u"Actualizar Precios"_s);
    EXPECT_EQ(guion.Vistos()[0].porDefecto, Respuesta::Si);
    EXPECT_EQ(c.ValorEscalar(u"SELECT Precio FROM documentoaux WHERE FolioTabla=4"_s).toDouble(),
              100);
    EXPECT_EQ(c.ValorEscalar(u"SELECT Importe FROM documentoaux WHERE FolioTabla=4"_s).toDouble(),
              200);
    // isHidden() tells whether the box itself was hidden. isVisible() would also depend on the
    // window being on screen.
    EXPECT_FALSE(ventana->TxtTotales[3]->isHidden());
    EXPECT_EQ(Opcion(u"venta"_s, u"MostrarDesglose"_s), u"sin valor"_s);

    // A new document keeps the mode for its type.
    ventana->Modelo().NoDocumento.clear();
    ventana->OptDesglose[0]->click();
    EXPECT_TRUE(ventana->TxtTotales[3]->isHidden());
    // The stored value is the index of the option: "0" here and "2" further down.
    EXPECT_EQ(Opcion(u"venta"_s, u"MostrarDesglose"_s), u"0"_s);
    // Queued before the click, because the question is asked while the click is being handled.
    guion.Responder(Respuesta::No);
    ventana->OptDesglose[2]->click();
    EXPECT_EQ(Opcion(u"venta"_s, u"MostrarDesglose"_s), u"2"_s);
    // With No the mode changes but the prices stay, so the 100 of the first conversion remains.
    EXPECT_EQ(c.ValorEscalar(u"SELECT Precio FROM documentoaux WHERE FolioTabla=4"_s).toDouble(),
              100);
}

TEST_F(PestanasTest, DerechosDelUsuarioEnLaPestana)
{
    // The values are mixed on purpose, so that a control filled from a neighbouring right would
    // show the wrong text. In the combos 0 is No Permitir, 1 Avisar y Permitir and 2 Permitir; in
    // the tick boxes 1 is ticked and 2 is greyed.
    clsPermisosUsuario usuario = UsuarioConDerechos();
    usuario.NotaPendiente = 1;
    usuario.NotaVencida = 2;
    usuario.SaldoExcedente = 0;
    usuario.RangoPrecios = 1;
    usuario.DevolucionVencida = 2;
    usuario.ModificarDescuentos = 2;
    usuario.CambiarPrecio = 1;
    SesionDePrueba sesion(bd, usuario);
    const auto ventana = Abrir(u"venta"_s);
    EXPECT_EQ(ventana->CmbPendiente->currentText(), u"Avisar y Permitir"_s);
    EXPECT_EQ(ventana->CmbVencida->currentText(), u"Permitir"_s);
    EXPECT_EQ(ventana->CmbExcedente->currentText(), u"No Permitir"_s);
    EXPECT_EQ(ventana->CmbRango->currentIndex(), 1);
    EXPECT_EQ(ventana->CmbDevolucion->currentIndex(), 2);
    EXPECT_EQ(ventana->ChkCobros->checkState(), Qt::Checked);
    EXPECT_EQ(ventana->ChkDescuentos->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(ventana->ChkPrecios->checkState(), Qt::Checked);
    EXPECT_FALSE(ventana->ChkDocumento->isChecked());
    // The clock moves on between opening and comparing, so up to a minute of difference is
    // accepted.
    EXPECT_LE(qAbs(ventana->Fecha->dateTime().secsTo(QDateTime::currentDateTime())), 60);

    ConLineas(*ventana);
    ventana->ActualizarDataProductos();
    EXPECT_TRUE(Editable(*ventana, columnaDescuento)); // greyed allows
    // The lock follows the box at once, without reading the lines again.
    ventana->ChkDescuentos->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(Editable(*ventana, columnaDescuento));
    ventana->ChkDescuentos->setCheckState(Qt::Checked);
    EXPECT_TRUE(Editable(*ventana, columnaDescuento));
    // Nothing of it reaches the user's record.
    EXPECT_EQ(modModulo::UsuarioActual->ModificarDescuentos, 2);
}

TEST_F(PestanasTest, RealizarCobrosHabilitaElPagoInmediato)
{
    clsPermisosUsuario usuario = UsuarioConDerechos();
    usuario.Pago.Crear = 0; // the set-up disables the box, the rights enable it again
    SesionDePrueba sesion(bd, usuario);
    const auto ventana = Abrir(u"venta"_s, 101);
    EXPECT_TRUE(ventana->ChkPago->isEnabled());
    // Mode 101 would have ticked it. Being enabled again does not bring the tick back.
    EXPECT_FALSE(ventana->ChkPago->isChecked());

    // Ticked by hand first, so that losing the right can be seen to clear the box as well as
    // disable it.
    ventana->ChkPago->setChecked(true);
    ventana->ChkCobros->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(ventana->ChkPago->isChecked());
    EXPECT_FALSE(ventana->ChkPago->isEnabled());
    // Greyed allows, just as ticked does.
    ventana->ChkCobros->setCheckState(Qt::PartiallyChecked);
    EXPECT_TRUE(ventana->ChkPago->isEnabled());
}

TEST_F(PestanasTest, PermisosSinDerechoYSinAutorizacionNoMuestraMarco)
{
    clsPermisosUsuario usuario = UsuarioConDerechos();
    usuario.ModificarPermisos = 0;
    SesionDePrueba sesion(bd, usuario);
    // The supervisor's window is answered with 0, cancelled, so no authorisation is given.
    RegistroVentanas::Registrar(u"FrmUsuario"_s, [] { modModulo::EstadoDialogo = 0; });
    const auto ventana = Abrir(u"venta"_s);
    // A frame out of use is not hidden but placed beyond the right edge, so the checks compare its
    // left side with the window's width. A fixed size makes that comparison steady.
    ventana->resize(1200, 800);

    DialogosGuionados guion{Respuesta::Aceptar};
    // Tab n brings frame n + 1: tab 4, the permissions, would bring frame 5.
    ventana->TabStrip2->setCurrentIndex(4);
    ASSERT_EQ(guion.Vistos().size(), 1u);
    EXPECT_TRUE(guion.Vistos()[0].texto.endsWith(u"''ModificarPermisos''"_s));
    // The refusal does not move the selection back: the tab stays chosen with no frame of its own.
    EXPECT_EQ(ventana->TabStrip2->currentIndex(), 4);
    // Frame 6, "Documento", is the one left in view, since no other frame is there to cover it. It
    // is also the only one enabled.
    for (int i = 1; i <= 7; ++i) {
        SCOPED_TRACE(i);
        const bool enVista = ventana->FrmCliente[i]->geometry().left() < ventana->width();
        EXPECT_EQ(enVista, i == 6);
        EXPECT_EQ(ventana->FrmCliente[i]->isEnabled(), i == 6);
    }

    // Another tab brings its frame, which covers the "Documento" frame.
    ventana->TabStrip2->setCurrentIndex(2);
    for (int i = 1; i <= 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ventana->FrmCliente[i]->geometry().left() < ventana->width(), i == 3);
    }
    // The first tab leaves room for "Documento" beside its own frame, so two are in view.
    ventana->TabStrip2->setCurrentIndex(0);
    for (int i = 1; i <= 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ventana->FrmCliente[i]->geometry().left() < ventana->width(), i == 1 || i == 6);
    }
    // The registration outlives the test, so it is taken back for the next one.
    RegistroVentanas::Quitar(u"FrmUsuario"_s);
}

TEST_F(PestanasTest, DocumentoSinAdministrarFoliosQuedaInhabilitado)
{
    clsPermisosUsuario usuario = UsuarioConDerechos();
    usuario.AdministrarFolios = 0;
    SesionDePrueba sesion(bd, usuario);
    RegistroVentanas::Registrar(u"FrmUsuario"_s, [] { modModulo::EstadoDialogo = 0; });
    const auto ventana = Abrir(u"venta"_s);
    ventana->resize(1200, 800);
    // On opening, the frame is in view but disabled, and no message is scripted yet: the right is
    // asked for aloud only when its tab is chosen.
    EXPECT_LT(ventana->FrmCliente[6]->geometry().left(), ventana->width());
    EXPECT_FALSE(ventana->FrmCliente[6]->isEnabled());
    EXPECT_TRUE(ventana->FrmCliente[1]->isEnabled());

    DialogosGuionados guion{Respuesta::Aceptar};
    // Tab 5 is the one of frame 6. The refusal leaves the frame where it was, disabled, and the
    // other six are disabled as well.
    ventana->TabStrip2->setCurrentIndex(5);
    ASSERT_EQ(guion.Vistos().size(), 1u);
    EXPECT_TRUE(guion.Vistos()[0].texto.endsWith(u"''AdministrarFolios''"_s));
    for (int i = 1; i <= 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ventana->FrmCliente[i]->geometry().left() < ventana->width(), i == 6);
        EXPECT_FALSE(ventana->FrmCliente[i]->isEnabled());
    }
    RegistroVentanas::Quitar(u"FrmUsuario"_s);
}

TEST_F(PestanasConDerechos, PermitirSoloParaEsteDocumento)
{
    // Ticked, the changes last for one document and clearing brings back the user's own rights:
    // the combo returns to 0 and the discounts to ticked. Unticked, the 2 and the unticked box
    // stay for the next document.
    const struct
    {
        bool soloEste;
        int excedenteDespues;
    } casos[] = {{true, 0}, {false, 2}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.soloEste);
        const auto ventana = Abrir(u"venta"_s);
        ASSERT_EQ(ventana->CmbExcedente->currentIndex(), 0);
        ventana->CmbExcedente->setCurrentIndex(2);
        ventana->ChkDescuentos->setCheckState(Qt::Unchecked);
        ventana->ChkDocumento->setChecked(caso.soloEste);
        ventana->LimpiarDocumento();
        EXPECT_EQ(ventana->CmbExcedente->currentIndex(), caso.excedenteDespues);
        EXPECT_EQ(ventana->ChkDescuentos->checkState(),
                  caso.soloEste ? Qt::Checked : Qt::Unchecked);
        // The box goes off in both cases, so the limit to one document has to be asked for each
        // time.
        EXPECT_FALSE(ventana->ChkDocumento->isChecked());
    }
}

TEST_F(PestanasTest, LimpiarConPermisosElegidaPideDeNuevoElDerecho)
{
    clsPermisosUsuario usuario = UsuarioConDerechos();
    usuario.ModificarPermisos = 0;
    SesionDePrueba sesion(bd, usuario);
    // The supervisor authorises the first time and cancels the second.
    Sembrar(c, {u"INSERT INTO usuario (Usuario, ModificarPermisos) VALUES ('JEFE', 1)"_s});
    int veces = 0;
    // The first call answers 1, accepted, and later ones 0, cancelled; the name is left in place
    // both times, so only the state decides.
    RegistroVentanas::Registrar(u"FrmUsuario"_s, [&veces] {
        modModulo::EstadoDialogo = ++veces == 1 ? 1 : 0;
        modModulo::ParametroDialogo1 = u"JEFE"_s;
    });
    const auto ventana = Abrir(u"venta"_s);
    ventana->resize(1200, 800);
    ventana->TabStrip2->setCurrentIndex(4);
    EXPECT_LT(ventana->FrmCliente[5]->geometry().left(), ventana->width());
    EXPECT_TRUE(ventana->FrmCliente[5]->isEnabled());

    DialogosGuionados guion{Respuesta::Aceptar};
    // The permissions tab is still chosen, so clearing asks again: an authorisation is good for
    // one document and does not pass to the next.
    ventana->LimpiarDocumento();
    EXPECT_EQ(veces, 2);
    EXPECT_EQ(guion.Vistos().size(), 1u);
    // With the second request cancelled, the frame goes back beyond the right edge and is
    // disabled.
    EXPECT_GE(ventana->FrmCliente[5]->geometry().left(), ventana->width());
    EXPECT_FALSE(ventana->FrmCliente[5]->isEnabled());
    RegistroVentanas::Quitar(u"FrmUsuario"_s);
}

TEST_F(PestanasConDerechos, Timer1RefrescaUnaVez)
{
    const auto ventana = Abrir(u"venta"_s);
    ASSERT_FALSE(ventana->Timer1->isActive());
    ConLineas(*ventana);
    ventana->Timer1->start(100);
    // The timer can fire only when events are processed, so the totals are still the old ones
    // here, however slow the machine is.
    EXPECT_NE(ventana->TxtTotales[5]->text(), u"3"_s);
    QElapsedTimer reloj;
    reloj.start();
    // Keeps events running until the refresh is seen. The 5 seconds only stop a failed test from
    // waiting for ever; normally it ends soon after the 100 ms.
    while (ventana->TxtTotales[5]->text() != u"3"_s && reloj.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(ventana->TxtTotales[5]->text(), u"3"_s);
    // It stops after one refresh, so an idle window does not recalculate again and again.
    EXPECT_FALSE(ventana->Timer1->isActive());
}

// Two windows side by side in the main window of a 1024 × 700 screen: every tab's controls
// show whole, apart from each other, above the lines grid and the totals.
TEST_F(PestanasConDerechos, EnMosaicoNadaSeEncima)
{
    // The window has to be shown: isVisible() is false for the children of a hidden one, and their
    // layouts may not have been worked out.
    const auto ventana = VentanaDocumentoDePrueba{.tipo = u"venta"_s,
                                                  .mostrar = MostrarVentana::Visible,
                                                  .tamano = QSize(500, 570)}
                             .Abrir();
    // The controls hang from different frames, so their rectangles can be compared only after
    // being brought to the window's coordinates.
    const auto rectangulo = [&](const QWidget* w) {
        return QRect(w->mapTo(ventana.get(), QPoint()), w->size());
    };
    for (int pestana = 0; pestana < ventana->TabStrip2->count(); ++pestana) {
        ventana->TabStrip2->setCurrentIndex(pestana);
        SCOPED_TRACE(ventana->TabStrip2->tabText(pestana).toStdString());
        QList<const QWidget*> controles;
        // Collects the visible direct children of the frames in view. Controls of frame 1 that lie
        // wholly under frame 6 are left out, because that frame covers them and the overlap is
        // intended.
        for (int i = 1; i <= 7; ++i)
            if (ventana->FrmCliente[i]->geometry().left() < ventana->width())
                for (const QWidget* w :
                     ventana->FrmCliente[i]->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                    if (w->isVisible()
                        && !(i == 1 && rectangulo(ventana->FrmCliente[6]).contains(rectangulo(w))))
                        controles.append(w);
        for (qsizetype a = 0; a < controles.size(); ++a) {
            const QRect ra = rectangulo(controles[a]);
            // As narrow as its layout lets it be, and no narrower.
            EXPECT_GE(ra.width(),
                      QWidgetItem(const_cast<QWidget*>(controles[a])).minimumSize().width())
                << controles[a]->metaObject()->className();
            EXPECT_LE(ra.right(), ventana->width());
            // The casts give the list one element type; the two widgets are of different classes.
            for (const QWidget* abajo : {static_cast<const QWidget*>(ventana->Grilla),
                                         static_cast<const QWidget*>(ventana->FrameTotales)})
                EXPECT_FALSE(ra.intersects(rectangulo(abajo)));
            // Starting at a + 1 compares each pair once and never a control with itself.
            for (qsizetype b = a + 1; b < controles.size(); ++b)
                EXPECT_FALSE(ra.intersects(rectangulo(controles[b])))
                    << qPrintable(controles[a]->objectName()) << " "
                    << qPrintable(controles[b]->objectName());
        }
    }
    const QHeaderView* cabecera = ventana->Grilla->horizontalHeader();
    // A visible column must be at least as wide as its heading asks for, or the text would be cut.
    for (int i = 0; i < cabecera->count(); ++i) {
        if (!cabecera->isSectionHidden(i))
            EXPECT_GE(cabecera->sectionSize(i), cabecera->sectionSizeHint(i)) << i;
    }
}
