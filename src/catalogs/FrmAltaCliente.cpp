/*
 * Builds a five-tab form for one new customer, proposes its code and writes the row and its
 * picture in one transaction. The constructor makes the controls first, since the column limits,
 * the lists and the starting values all need them. The field binder gets `Salir` as its rule for
 * leaving a box, and `MostrarMarco` keeps the tab strip and the frames in step. `CmdAceptar_Click`
 * checks, asks, reads the boxes through `LeerCampos` and saves; `done` then settles what the
 * caller finds in `modModulo`. The queries run here share `m_rs`, so each closes it when finished.
 */
#include "catalogs/FrmAltaCliente.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>

#include "catalogs/ControlesCatalogo.h"
#include "catalogs/RanurasImagen.h"
#include "catalogs/ReglasCliente.h"
#include "catalogs/SiguienteCodigo.h"
#include "core/CargarDatos.h"
#include "core/Dialogos.h"
#include "core/db/EjecutarEnTransaccion.h"
#include "core/ejecutor/EjecutarConsulta.h"
#include "core/modModulo.h"
#include "core/numeros/FormatoNumero.h"
#include "core/ventanas/EnlaceCampos.h"
#include "core/ventanas/Twips.h"
#include "core/ventanas/VentanaDialogo.h"

using namespace Qt::StringLiterals;

namespace {

// The binder's number for the code box, kept clear of the `Dato` indexes 0 to 13 so `Salir` can
// tell them apart.
constexpr int indiceCodigo = 100;

const QString textoVacio = u"Este campo NO debe estar vacío, por favor ingrese un valor"_s;
const QString textoSinCondicion = u"Debe indicar una condicion de pago"_s;
const QString textoAgregar = u"Se agregará este cliente nuevo, ¿deseas continuar?"_s;
const QString textoDesconocido =
    u"Se perdió la conexión mientras se guardaba el Cliente; no se sabe si quedó guardado. "
    "Revisa el catálogo antes de intentarlo de nuevo."_s;

struct CampoAlta
{
    int tab;
    QString titulo;
    int indice; // `Dato` index
    int limite; // 0: none
};

// Takes the main Return key and the keypad Enter alike, whatever modifiers are held.
bool EsEnter(const QEvent* evento)
{
    if (evento->type() != QEvent::KeyPress)
        return false;
    const auto* tecla = static_cast<const QKeyEvent*>(evento);
    return tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
}

} // namespace

FrmAltaCliente::FrmAltaCliente(Conexion& conexion, QWidget* parent)
    : QDialog(parent)
    , m_conexion(conexion)
    , m_clientes(conexion)
    , m_fotos(conexion)
{
    setObjectName(u"FrmAltaCliente"_s);
    setWindowTitle(u"Registro Rápido de Clientes"_s);
    ComoDialogo(this, parent);
    setWindowFlags(windowFlags()
                   & ~(Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint));
    ConstruirControles();
    // Must follow `ConstruirControles`: `CajasDeTexto` hands over the box pointers, which are null
    // until then.
    LimitarACajas(m_conexion, u"cliente"_s, CajasDeTexto());

    // Loading, in the order the dialog has always done it.
    Dato[4]->setText(FormatoMoneda(0));
    Llenar(CmbCondicion, u"SELECT DISTINCT Codigo_cond FROM CondPago ORDER BY Codigo_cond"_s);
    Llenar(CmbVendedor,
           u"SELECT DISTINCT Codigo_vendedor FROM Vendedor ORDER BY Codigo_vendedor"_s);
    Llenar(CmbRuta, u"SELECT DISTINCT Nombre_ruta FROM Ruta ORDER BY Nombre_ruta"_s);
    // Seller and route start with nothing chosen, since filling a list can select its first entry;
    // the payment condition starts on its first one. With no conditions the index stays -1, which
    // `CmdAceptar_Click` refuses.
    CmbVendedor->setCurrentIndex(-1);
    CmbRuta->setCurrentIndex(-1);
    CmbCondicion->setCurrentIndex(CmbCondicion->count() > 0 ? 0 : -1);
    ProponerCodigo();
    if (const std::optional<QString> intervalo = BuscarDato(u"IntervaloFotos"_s))
        Imagenes->TxtIntervalo->setText(*intervalo);
    modModulo::ValorDialogo2 = 0;
    // The caller passes the name to start with in `ParametroDialogo2`. `ParametroDialogo1` is
    // cleared next, so a cancelled dialog leaves no code from an earlier one.
    Dato[0]->setText(modModulo::ParametroDialogo2);
    modModulo::ParametroDialogo1.clear();
    m_enlace->DejarDeEscribir();
    CmbCodigo->setFocus(Qt::OtherFocusReason);
}

void FrmAltaCliente::Mostrar()
{
    // Without an open connection nothing is shown and the globals stay as they were.
    if (!modModulo::Conexion)
        return;
    FrmAltaCliente dialogo(*modModulo::Conexion);
    dialogo.exec();
}

void FrmAltaCliente::ConstruirControles()
{
    m_enlace = new EnlaceCampos(this);
    // The binder gets the same flag that `Salir` tests and clears.
    m_enlace->PonerOmision(m_rechazo);

    const auto x = [this](double twips) { return TwipsAPixelesX(*this, twips); };
    const auto y = [this](double twips) { return TwipsAPixelesY(*this, twips); };
    // Sizes are given in twips and converted for this widget's screen. The same 400 twips come off
    // the height and off the top of both buttons, so the gap below the buttons does not depend on
    // it.
    setFixedSize(x(6510), y(4935) - y(400));

    TabStrip2 = new QTabBar(this);
    TabStrip2->setObjectName(u"TabStrip2"_s);
    for (const QString& tab :
         {u"General"_s, u"Localizacion"_s, u"Reparto"_s, u"Varios"_s, u"Imagenes"_s})
        TabStrip2->addTab(tab);
    TabStrip2->setGeometry(x(120), y(120), x(6255), y(360));
    // Connected after the tabs are added: the first `addTab` already emits `currentChanged`, and
    // `MostrarMarco` would then use frames that are still null. The strip counts from 0 and the
    // frames from 1, hence the + 1.
    connect(TabStrip2, &QTabBar::currentChanged, this,
            [this](int indice) { MostrarMarco(indice + 1); });

    const QString titulos[] = {u"Datos Generales del Cliente"_s,
                               u"Datos de Localizacion del Cliente"_s,
                               u"Datos de Reparto del Cliente"_s, u"Datos Varios del Cliente"_s,
                               u"Imagenes del Cliente"_s};
    // Both arrays are indexed by tab number, so entry 0 is unused. Tab 5 gets no grid, because its
    // pictures are placed by coordinates.
    std::array<QGridLayout*, 5> rejillas{};
    std::array<int, 5> filas{};
    for (int tab = 1; tab <= 5; ++tab) {
        Frame1[tab] = new QGroupBox(titulos[tab - 1], this);
        Frame1[tab]->setObjectName(u"Frame1_%1"_s.arg(tab));
        Frame1[tab]->setStyleSheet(u"QGroupBox { color: #0000C0; }"_s);
        Frame1[tab]->setGeometry(x(120), y(480), x(6255), y(3495));
        if (tab <= 4) {
            rejillas[tab] = new QGridLayout(Frame1[tab]);
            rejillas[tab]->setVerticalSpacing(2);
        }
    }
    // Puts a label and its control on the next free row of a tab and advances that tab's row
    // count, so the order of the calls below is the order on screen.
    const auto fila = [&](int tab, const QString& rotulo, QWidget* control) {
        control->setParent(Frame1[tab]);
        rejillas[tab]->addWidget(new QLabel(rotulo, Frame1[tab]), filas[tab], 0);
        rejillas[tab]->addWidget(control, filas[tab], 1);
        ++filas[tab];
    };
    const auto combo = [this](const QString& nombre, bool editable) {
        return ListaCatalogo(this, nombre, editable);
    };
    // Makes one numbered box, lays it out and registers it with the binder under the same number.
    // A `limite` of 0 sets no length here, as for the credit (4) and the remarks (13).
    const auto dato = [&](int tab, const QString& rotulo, int indice, int limite) {
        auto* caja = new QLineEdit(this);
        caja->setObjectName(u"Dato_%1"_s.arg(indice));
        if (limite > 0)
            caja->setMaxLength(limite);
        Dato[indice] = caja;
        fila(tab, rotulo, caja);
        m_enlace->AgregarDato(indice, caja);
    };

    CmbCodigo = combo(u"CmbCodigo"_s, true);
    fila(1, u"Código:"_s, CmbCodigo);
    m_enlace->AgregarControl(indiceCodigo, CmbCodigo);
    dato(1, u"Nombre:"_s, 0, 70);
    dato(1, u"Domicilio:"_s, 1, 70);
    dato(1, u"Telefono:"_s, 2, 15);
    dato(1, u"R.F.C. :"_s, 3, 15);
    // Not editable, so a missing choice shows as index -1 and not as empty text.
    CmbCondicion = combo(u"CmbCondicion"_s, false);
    fila(1, u"Cond. Pago:"_s, CmbCondicion);
    dato(1, u"Credito :  $"_s, 4, 0);
    Dato[4]->setAlignment(Qt::AlignRight);
    CmbFormaPago = combo(u"CmbFormaPago"_s, true);
    CmbFormaPago->addItems(FormasPago());
    CmbFormaPago->setCurrentIndex(-1);
    fila(1, QString(), CmbFormaPago);
    TxtNoCuenta = new QLineEdit(this);
    TxtNoCuenta->setObjectName(u"TxtNoCuenta"_s);
    TxtNoCuenta->setMaxLength(15);
    fila(1, u"No. Cuenta:"_s, TxtNoCuenta);

    dato(2, u"Ciudad:"_s, 5, 30);
    dato(2, u"Estado:"_s, 6, 20);
    dato(2, u"Delegacion:"_s, 7, 30);
    dato(2, u"Colonia:"_s, 8, 30);
    dato(2, u"C.P.:"_s, 9, 5);
    dato(2, u"Entre Calles:"_s, 10, 80);
    dato(2, u"Correo E.:"_s, 11, 50);

    CmbVendedor = combo(u"CmbVendedor"_s, true);
    fila(3, u"Vendedor:"_s, CmbVendedor);
    CmbRuta = combo(u"CmbRuta"_s, true);
    fila(3, u"Ruta:"_s, CmbRuta);

    dato(4, u"Reg. IEPS:"_s, 12, 15);
    dato(4, u"Observaciones:"_s, 13, 0);
    // Runs once the rows are complete: `filas[tab]` is then the first empty row, and giving it the
    // stretch pushes the fields to the top.
    for (int tab = 1; tab <= 4; ++tab) {
        rejillas[tab]->setRowStretch(filas[tab], 1);
        rejillas[tab]->setColumnStretch(1, 1);
    }

    // The picture tab: five stretched slots, the large view, the source frame.
    Imagenes = ConstruirImagenesCliente(Frame1[5], DisenoImagenesCliente::Rapido, -1);
    // Frame 0 lives inside frame 5, so it appears and disappears with the picture tab; the loops
    // in `MostrarMarco` start at 1 and leave it alone.
    Frame1[0] = new QGroupBox(u"Agregar o Cambiar Imagen"_s, Frame1[5]);
    Frame1[0]->setObjectName(u"Frame1_0"_s);
    Frame1[0]->setGeometry(x(2160), y(2160), x(2880), y(1080));
    {
        auto* rejilla = new QGridLayout(Frame1[0]);
        Imagenes->CmbImagen->setParent(Frame1[0]);
        Imagenes->TxtIntervalo->setParent(Frame1[0]);
        rejilla->addWidget(Imagenes->CmbImagen, 0, 0, 1, 2);
        rejilla->addWidget(new QLabel(u"Intervalo :"_s, Frame1[0]), 1, 0);
        rejilla->addWidget(Imagenes->TxtIntervalo, 1, 1);
    }
    Imagenes->CmdEliminar->setGeometry(x(5160), y(2520), x(960), y(360));

    CmdAceptar = new QPushButton(u"&Aceptar"_s, this);
    CmdAceptar->setObjectName(u"CmdAceptar"_s);
    CmdAceptar->setGeometry(x(1920), y(4320) - y(400), x(1335), y(375));
    // A `QPushButton` in a dialog is auto-default unless told otherwise, and Enter in a box would
    // press it instead of moving along the chain below.
    CmdAceptar->setAutoDefault(false);
    CmdCancelar = new QPushButton(u"&Cancelar"_s, this);
    CmdCancelar->setObjectName(u"CmdCancelar"_s);
    CmdCancelar->setGeometry(x(3480), y(4320) - y(400), x(1335), y(375));
    CmdCancelar->setAutoDefault(false);
    connect(CmdAceptar, &QPushButton::clicked, this, [this] { CmdAceptar_Click(); });
    connect(CmdCancelar, &QPushButton::clicked, this, &QDialog::reject);

    m_enlace->PonerRegla([this](int indice) { return Salir(indice); });
    // Enter follows the dialog's fixed chain.
    m_enlace->Enter(Dato[0], Dato[1]);
    m_enlace->Enter(Dato[1], Dato[2]);
    m_enlace->Enter(Dato[2], Dato[3]);
    m_enlace->Enter(Dato[3], CmbCondicion);
    m_enlace->Enter(CmbCondicion, Dato[4]);
    m_enlace->Enter(Dato[4], CmdAceptar);
    // Links 5 to 6, 6 to 7 and so on up to 9 to 10.
    for (int i = 5; i <= 9; ++i)
        m_enlace->Enter(Dato[i], Dato[i + 1]);
    m_enlace->Enter(Dato[10], Dato[11]);
    m_enlace->Enter(Dato[11], CmdAceptar);
    m_enlace->Enter(Dato[12], Dato[13]);
    m_enlace->Enter(Dato[13], CmdAceptar);
    m_enlace->Enter(CmbVendedor, CmbRuta);
    m_enlace->Enter(CmbRuta, CmdAceptar);
    m_enlace->Enter(Imagenes->CmbImagen, Imagenes->TxtIntervalo);
    m_enlace->Enter(Imagenes->TxtIntervalo, CmdAceptar);
    // Seen before the binder: the code box's Enter lists codes first.
    CmbCodigo->installEventFilter(this);
    // Qt calls the filter installed last first, so these two calls must stay after
    // `AgregarControl` has registered the code box. Both the list and its line edit are watched,
    // as the key may arrive at either.
    CmbCodigo->lineEdit()->installEventFilter(this);

    // The tab order follows the fields, tab by tab.
    QList<QWidget*> orden{CmbCodigo,    Dato[0], Dato[1],      Dato[2],    Dato[3],
                          CmbCondicion, Dato[4], CmbFormaPago, TxtNoCuenta};
    for (int i = 5; i <= 11; ++i)
        orden << Dato[i];
    orden << CmbVendedor << CmbRuta << Dato[12] << Dato[13] << Imagenes->CmbImagen
          << Imagenes->TxtIntervalo << Imagenes->CmdEliminar << CmdAceptar << CmdCancelar;
    // `setTabOrder` links two widgets at a time, so each neighbouring pair of the list is joined
    // in turn.
    for (qsizetype i = 1; i < orden.size(); ++i)
        setTabOrder(orden[i - 1], orden[i]);

    MostrarMarco(1);
}

// Shows one frame and hides and disables the other four. Called by the tab strip and by code that
// must bring a field into view.
void FrmAltaCliente::MostrarMarco(int tab)
{
    for (int i = 1; i <= 5; ++i) {
        Frame1[i]->setVisible(i == tab);
        Frame1[i]->setEnabled(i == tab);
    }
    // Changing the strip emits `currentChanged`, which calls this method again; on that second
    // pass the index already matches and the recursion ends.
    if (TabStrip2->currentIndex() != tab - 1)
        TabStrip2->setCurrentIndex(tab - 1);
}

// Replaces the entries with the first column of `sql`. A failed query leaves the list empty,
// because it is cleared beforehand.
void FrmAltaCliente::Llenar(QComboBox* lista, const QString& sql)
{
    lista->clear();
    if (EjecutarConsulta(m_conexion, m_rs, sql))
        for (; !m_rs.Eof(); m_rs.MoverSiguiente())
            lista->addItem(m_rs.Campo(0).toString());
    m_rs.Cerrar();
}

QString FrmAltaCliente::CodigoPropuesto(const QString& codigo)
{
    return SiguienteCodigo(codigo);
}

// Takes the last code in the database's own sort order, offers it as the one entry of the list and
// puts its successor in the edit box. With no customers, or after a failed query, the code box
// stays empty for the user to fill.
void FrmAltaCliente::ProponerCodigo()
{
    QString mayor;
    const bool hay =
        EjecutarConsulta(
            m_conexion, m_rs,
            u"SELECT Codigo_cliente FROM cliente ORDER BY Codigo_cliente DESC LIMIT 1"_s)
        && !m_rs.Eof();
    // Copied before the recordset is closed, as the row cannot be relied on afterwards.
    if (hay)
        mayor = m_rs.Campo(0).toString();
    m_rs.Cerrar();
    CmbCodigo->clear();
    if (!hay)
        return;
    CmbCodigo->addItem(mayor);
    // Comes after `addItem`, because the first entry added to an empty list becomes the current
    // text and would replace the proposal.
    CmbCodigo->setEditText(CodigoPropuesto(mayor));
}

// Turns the list into a search: typing 12 binds %12%, which finds 0123 and 1200 alike. Without a
// match, or when the query fails, the list stays as it was; the focus goes on to the name in each
// case.
void FrmAltaCliente::CmbCodigo_Enter()
{
    const QString texto = CmbCodigo->currentText();
    if (!texto.isEmpty()) {
        // The user's % and _ keep their pattern meaning; the text is still bound.
        QStringList codigos;
        if (EjecutarConsulta(m_conexion, m_rs,
                             u"SELECT Codigo_cliente FROM cliente WHERE Codigo_cliente LIKE ? "
                             "ORDER BY Codigo_cliente"_s,
                             {u"%"_s + texto + u"%"_s}))
            for (; !m_rs.Eof(); m_rs.MoverSiguiente())
                codigos << m_rs.Campo(0).toString();
        m_rs.Cerrar();
        if (!codigos.isEmpty()) {
            CmbCodigo->clear();
            CmbCodigo->addItems(codigos);
            // Clearing and refilling the list changes the edit text, so what the user typed is put
            // back.
            CmbCodigo->setEditText(texto);
        }
    }
    Dato[0]->setFocus(Qt::OtherFocusReason);
}

// The rule for leaving box `indice`: no value lets the focus go, a `Rechazo` carries the message
// and the box it concerns. It may also rewrite the credit box.
std::optional<Rechazo> FrmAltaCliente::Salir(int indice)
{
    if (indice == indiceCodigo) {
        // With `m_rechazo` set, an empty code is let through once; the flag is then cleared and
        // the next empty code is refused again.
        if (CmbCodigo->currentText().isEmpty() && !m_rechazo)
            return Rechazo{textoVacio, indiceCodigo};
        m_rechazo = false;
        return std::nullopt;
    }
    // While the flag is set the numbered boxes are neither checked nor reformatted.
    if (m_rechazo)
        return std::nullopt;
    if (indice == 0 && Dato[0]->text().isEmpty())
        return Rechazo{textoVacio, 0};
    // An empty credit becomes zero, a readable number is rewritten in money format, and other text
    // is refused and left as typed.
    if (indice == 4) {
        const QString texto = Dato[4]->text();
        if (texto.isEmpty()) {
            Dato[4]->setText(FormatoMoneda(0));
        } else if (const std::optional<double> numero = LeerNumero(texto)) {
            Dato[4]->setText(FormatoMoneda(*numero));
        } else {
            return Rechazo{TextoCampoNumerico, 4};
        }
    }
    m_rechazo = false;
    return std::nullopt;
}

// Collects the boxes into one record without checking them. Two values have no box: the last
// purchase is set to today and `Actividad` to 1.
DatosCliente FrmAltaCliente::LeerCampos() const
{
    DatosCliente d;
    d.Codigo_cliente = CmbCodigo->currentText();
    d.Nombre_cliente = Dato[0]->text();
    d.Calle = Dato[1]->text();
    d.Cp = Dato[9]->text(); // stored as typed
    d.Ciudad = Dato[5]->text();
    d.Estado = Dato[6]->text();
    d.Vendedor = CmbVendedor->currentText();
    d.Ruta = CmbRuta->currentText();
    d.Rfc = Dato[3]->text();
    d.Telefono = Dato[2]->text();
    d.Ult_compra = QDate::currentDate();
    // The box holds formatted money, so it is parsed back to a number rather than stored as text.
    d.Credito = NumeroDeCampo(Dato[4]->text());
    d.CondPago = CmbCondicion->currentText();
    d.Actividad = 1;
    d.Observaciones = Dato[13]->text();
    d.Delegacion = Dato[7]->text();
    d.Colonia = Dato[8]->text();
    d.EntreCalles = Dato[10]->text();
    d.RegIeps = Dato[12]->text();
    d.Email = Dato[11]->text();
    d.FormaPago = CmbFormaPago->currentText();
    d.NumeroCuenta = TxtNoCuenta->text();
    return d;
}

// Serves two ends: the length limits set at construction, and finding the box of a column the
// database refused. A text column left out here gets neither. The credit, `Dato[4]`, is absent
// because it is a number.
QList<CajaDeColumna> FrmAltaCliente::CajasDeTexto() const
{
    return {{CmbCodigo, u"Codigo_cliente"_s},
            {Dato[0], u"Nombre_cliente"_s},
            {Dato[1], u"Calle"_s},
            {Dato[2], u"Telefono"_s},
            {Dato[3], u"Rfc"_s},
            {Dato[5], u"Ciudad"_s},
            {Dato[6], u"Estado"_s},
            {Dato[7], u"Delegacion"_s},
            {Dato[8], u"Colonia"_s},
            {Dato[9], u"Cp"_s},
            {Dato[10], u"EntreCalles"_s},
            {Dato[11], u"Email"_s},
            {Dato[12], u"RegIeps"_s},
            {Dato[13], u"Observaciones"_s},
            {CmbFormaPago, u"FormaPago"_s},
            {TxtNoCuenta, u"NumeroCuenta"_s},
            {CmbVendedor, u"Vendedor"_s},
            {CmbRuta, u"Ruta"_s},
            {CmbCondicion, u"CondPago"_s}};
}

void FrmAltaCliente::Avisar(const QString& mensaje, QWidget* campo, int tab)
{
    // The tab comes first: a widget on a hidden frame cannot take the keyboard focus.
    MostrarMarco(tab);
    MsgBox(mensaje, Botones::Aceptar, Icono::Critico, u"Aviso"_s);
    campo->setFocus(Qt::OtherFocusReason);
    // `lineEdit()` is null for a list that is not editable, so `CmbCondicion` gets the focus but
    // no selection.
    if (auto* caja = qobject_cast<QComboBox*>(campo); caja && caja->isEditable())
        caja->lineEdit()->selectAll();
    else if (auto* linea = qobject_cast<QLineEdit*>(campo))
        linea->selectAll();
}

// Runs the checks from code to name to payment condition and stops at the first that fails,
// leaving the dialog open with its contents. Nothing is written before the user confirms.
void FrmAltaCliente::CmdAceptar_Click()
{
    const QString codigo = CmbCodigo->currentText();
    // Three outcomes: no value when the query failed, true when the code is taken, false when it
    // is free. The name check below works the same way.
    const std::optional<bool> existe = m_clientes.ExisteCodigo(codigo);
    if (!existe)
        return; // the executor has told the failure
    if (*existe) {
        Avisar(TextoCodigoExiste, CmbCodigo);
        return;
    }
    const std::optional<bool> parecido = m_clientes.NombreContenido(Dato[0]->text());
    if (!parecido)
        return;
    if (*parecido) {
        Avisar(TextoNombreEnLista, Dato[0]);
        return;
    }
    if (CmbCondicion->currentIndex() < 0) {
        MsgBox(textoSinCondicion, Botones::Aceptar, Icono::Critico, u"Aviso"_s);
        MostrarMarco(1);
        CmbCondicion->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (MsgBox(textoAgregar, Botones::SiNo, Icono::Pregunta, u"Aviso"_s) != Respuesta::Si)
        return;

    const DatosCliente datos = LeerCampos();
    // The JPEG is made before anything is written; a failed conversion has said so.
    const std::optional<QByteArray> foto = BytesFotoCliente(*Imagenes, true);
    // The `&&` keeps the order: the picture is stored only after the customer's row went in, and a
    // false from either step fails the unit as a whole.
    const ResultadoTransaccion resultado = EjecutarEnTransaccion(m_conexion, [&] {
        // A picture row left under this code by an older customer goes with the new one.
        return bool(m_clientes.Insertar(datos)) && GuardarFotoCliente(m_fotos, codigo, foto);
    });
    if (!resultado) {
        // An unknown outcome is excluded before the error is classified, since the row may in fact
        // have been stored; it gets its own message further down. A refused value and a duplicate
        // key each lead back to a box.
        if (!resultado.Desconocida() && resultado.error.EsValorRechazado()) {
            // The message names the field: its box is shown on its own tab.
            QWidget* caja = nullptr;
            for (const auto& [deCaja, columna] : CajasDeTexto())
                if (columna == m_clientes.ColumnaRechazada())
                    caja = deCaja;
            // Looks for the frame that holds the box. For `Dato[5]`, tab 1 does not contain it,
            // tab 2 does, and the loop stops there. It ends at 4, as tab 5 has no box in the list.
            int tab = 1;
            while (caja && tab < 4 && Frame1[tab] && !Frame1[tab]->isAncestorOf(caja))
                ++tab;
            if (caja)
                Avisar(resultado.error.Mensaje, caja, tab);
            else
                MsgBox(resultado.error.Mensaje, Botones::Aceptar, Icono::Critico, u"Aviso"_s);
        } else if (!resultado.Desconocida() && resultado.error.EsLlaveDuplicada())
            Avisar(TextoCodigoExiste, CmbCodigo); // another station took the code
        else if (resultado.Desconocida())
            MsgBox(textoDesconocido, Botones::Aceptar, Icono::Critico, u"Aviso"_s);
        else
            MsgBox(u"No se pudo agregar el Cliente: "_s + resultado.error.Mensaje, Botones::Aceptar,
                   Icono::Critico, u"Aviso"_s);
        return;
    }
    // The results are published only once the transaction has succeeded. `m_aceptado` must be set
    // before `accept()`, which calls `done` at once.
    modModulo::ParametroDialogo1 = codigo;
    m_aceptado = true;
    modModulo::EstadoDialogo = 1;
    accept();
}

// Accepting, cancelling, Esc and closing the window all end here. After a successful save the
// result is `Accepted`, whatever was passed in.
void FrmAltaCliente::done(int resultado)
{
    // The capture window and the viewer leave their own values: only acceptance counts.
    if (!m_aceptado)
        modModulo::EstadoDialogo = 0;
    QDialog::done(m_aceptado ? QDialog::Accepted : resultado);
}

bool FrmAltaCliente::eventFilter(QObject* objeto, QEvent* evento)
{
    if ((objeto == CmbCodigo || objeto == CmbCodigo->lineEdit()) && EsEnter(evento)) {
        CmbCodigo_Enter();
        // Returning true consumes the key, so the binder and the list do not act on the same
        // Enter.
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}
