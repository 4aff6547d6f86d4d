/*
 * Shows the program's options in seven tabs, of which the users tab is the one given contents
 * here. Choosing a user in the list loads him into the boxes and remembers his stored name in
 * `AuxUsuario_OPC`; editing a box raises the tab's flag in `PestanaModificada`, and applying
 * writes the flagged changes through `Usuarios`. Adding and deleting users act at once, without
 * waiting for Apply. `LimpiarUsuario` ends a successful change by emptying the boxes, lowering the
 * flag and reloading the tab, in that order. Other dialogs are opened by name and get their input
 * through the `modModulo` parameters.
 */
#include "options/FrmOpciones.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/Dialogos.h"
#include "core/ejecutor/EjecutarConsulta.h"
#include "core/modModulo.h"
#include "core/ventanas/RegistroVentanas.h"
#include "core/ventanas/ResaltarFoco.h"
#include "core/ventanas/VentanaDialogo.h"
#include "options/Sustitucion.h"
#include "options/Usuarios.h"

using namespace Qt::StringLiterals;

namespace {

// The value `FrmEliminar` leaves in `EstadoDialogo` when a substitute was chosen.
constexpr int aceptado = 1;
// Positions in the `Valor` and `Dato` arrays. The three password boxes are last and contiguous,
// and loops from `anterior` to `confirmacion` as well as the range tests rely on that.
constexpr int usuario = 13;
constexpr int nombre = 14;
constexpr int anterior = 15;
constexpr int nueva = 16;
constexpr int confirmacion = 17;

// The tab whose flag an edit of box `indice` sets; 0 for none.
int PestanaDeValor(int indice)
{
    // Tab numbers count from 1 so that 0 can mean none. For example, box 10 gives 3 and box 14
    // gives 5, the place of "Usuarios" in the tab row, while box 24 lies in no range and gives 0.
    if (indice >= 0 && indice <= 5)
        return 1;
    if (indice >= 6 && indice <= 8)
        return 2;
    if (indice == 9 || indice == 10 || (indice >= 18 && indice <= 23) || indice == 25)
        return 3;
    if (indice == 11 || indice == 12 || indice == 33 || indice == 35 || indice == 36)
        return 4;
    if (indice >= usuario && indice <= confirmacion)
        return 5;
    if (indice >= 26 && indice <= 32)
        return 6;
    return 0;
}

void Aviso(const QString& texto, Icono icono)
{
    MsgBox(texto, Botones::Aceptar, icono, u"Aviso"_s);
}

} // namespace

FrmOpciones::FrmOpciones(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(u"Opciones del Programa"_s);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    ComoDialogo(this, parent);

    tbsOptions = new QTabWidget;
    tbsOptions->setObjectName(u"tbsOptions"_s);
    // Every tab shows whole: the window widens to the tab row instead of scrolling it.
    tbsOptions->setUsesScrollButtons(false);
    tbsOptions->setElideMode(Qt::ElideNone);
    struct Pestana
    {
        QString titulo;
        QString clave;
        QString tip;
    };
    // The order here is the order on screen, and entry `i` is tab `i + 1` in `PestanaModificada`
    // and `PestanaDeValor`; moving an entry means renumbering those.
    const Pestana pestanas[NumeroPestanas]{
        {u"Empresa"_s, u"Empresa"_s, u"Datos Generales de la Empresa"_s},
        {u"Impresión"_s, u"Impresion"_s, u"Configuración de la opciones de impresión"_s},
        {u"Monetaria"_s, u"Monetaria"_s, u"Configuración Monetaria, IVA, DOLAR"_s},
        {u"Datos"_s, u"Datos"_s, u"Acceso a los datos del Programa"_s},
        {u"Usuarios"_s, u"Usuarios"_s, u"Administración de los Usuarios del Sistema"_s},
        {u"Ventas"_s, u"Ventas"_s, u"Configuración de Opciones de la Nota de Venta"_s},
        {u"Generales"_s, u"Generales"_s, u"Configuraciones Generales del Sistema"_s},
    };
    for (int i = 0; i < NumeroPestanas; ++i) {
        // Panels without contents are still created, because `tbsOptions_Click` enables or
        // disables one for every tab.
        QWidget* panel = i + 1 == PestanaUsuarios ? PanelUsuarios() : new QWidget;
        panel->setObjectName(u"picOptions%1"_s.arg(i));
        panel->setProperty("clave", pestanas[i].clave);
        picOptions[i] = panel;
        tbsOptions->addTab(panel, pestanas[i].titulo);
        tbsOptions->setTabToolTip(i, pestanas[i].tip);
    }

    CmdAceptar = new QPushButton(u"Aceptar"_s);
    CmdAceptar->setObjectName(u"CmdAceptar"_s);
    CmdCancelar = new QPushButton(u"Cancelar"_s);
    CmdCancelar->setObjectName(u"CmdCancelar"_s);
    CmdAplicar = new QPushButton(u"Aplicar"_s);
    CmdAplicar->setObjectName(u"CmdAplicar"_s);
    // Enter applies the changes and leaves the dialog open; the other buttons give up
    // `autoDefault` so that focus on them does not take the default role away from this one.
    CmdAplicar->setDefault(true);
    CmdAceptar->setAutoDefault(false);
    CmdCancelar->setAutoDefault(false);
    CmdAceptar->setEnabled(false);
    CmdAplicar->setEnabled(false);

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(CmdAceptar);
    botones->addWidget(CmdCancelar);
    botones->addWidget(CmdAplicar);
    auto* disposicion = new QVBoxLayout(this);
    disposicion->addWidget(tbsOptions);
    disposicion->addLayout(botones);

    // Connected after the tabs were added, so the change of current tab during `addTab` does not
    // run the handler before the buttons exist.
    connect(tbsOptions, &QTabWidget::currentChanged, this, [this] { tbsOptions_Click(); });
    connect(CmdAplicar, &QPushButton::clicked, this, [this] { CmdAplicar_Click(); });
    connect(CmdAceptar, &QPushButton::clicked, this, &FrmOpciones::CmdAceptar_Click);
    connect(CmdCancelar, &QPushButton::clicked, this, &QDialog::reject);

    // Form_Load: every flag clear, then the selected tab loaded.
    PestanaModificada.fill(0);
    // No signal announces the tab selected at the start, so its loading is called directly.
    tbsOptions_Click();
}

QWidget* FrmOpciones::PanelUsuarios()
{
    auto* panel = new QWidget;
    ListaUsuarios = new QListWidget;
    ListaUsuarios->setObjectName(u"ListaUsuarios"_s);
    // Lets `eventFilter` see the Delete key pressed in the list.
    ListaUsuarios->installEventFilter(this);
    auto* marcoLista = new QGroupBox(u"Lista de Usuarios"_s);
    (new QVBoxLayout(marcoLista))->addWidget(ListaUsuarios);

    const struct
    {
        int indice;
        QString etiqueta;
        int largo;
    } cajas[]{
        {usuario, u"Usuario :"_s, 15},
        {nombre, u"Nombre :"_s, 35},
        {anterior, u"Contraseña Anterior :"_s, 8},
        {nueva, u"Contraseña Nueva :"_s, 8},
        {confirmacion, u"Confirmar Contraseña :"_s, 8},
    };
    auto* marcoDatos = new QGroupBox(u"Datos del Usuario"_s);
    auto* rejilla = new QGridLayout(marcoDatos);
    CmdPermisos = new QPushButton(u"Permisos..."_s);
    CmdPermisos->setEnabled(false);
    CmdCapturarHuella = new QPushButton(u"Capturar Huella"_s);
    int fila = 0;
    for (const auto& caja : cajas) {
        auto* etiqueta = new QLabel(caja.etiqueta);
        auto* valor = new QLineEdit;
        valor->setObjectName(u"Valor%1"_s.arg(caja.indice));
        valor->setMaxLength(caja.largo);
        // The three password boxes have the highest indexes, so this one test covers them.
        if (caja.indice >= anterior)
            valor->setEchoMode(QLineEdit::Password);
        ResaltarAlEnfocar(valor);
        Dato[caja.indice] = etiqueta;
        Valor[caja.indice] = valor;
        rejilla->addWidget(etiqueta, fila, 0);
        rejilla->addWidget(valor, fila++, 1);
        // The permissions button takes a grid row of its own under the name. Rows run: user 0,
        // name 1, button 2, the passwords 3 to 5, the fingerprint button 6, and the stretch falls
        // on row 7.
        if (caja.indice == nombre)
            rejilla->addWidget(CmdPermisos, fila++, 1, Qt::AlignRight);
        // Copied to be captured by value: `caja` refers to a local array that is gone when the
        // signal fires.
        const int indice = caja.indice;
        connect(valor, &QLineEdit::textChanged, this, [this, indice] { Valor_Change(indice); });
    }
    rejilla->addWidget(CmdCapturarHuella, fila++, 1, Qt::AlignRight);
    rejilla->setRowStretch(fila, 1);
    // The password boxes stay hidden until `CmdContrasena_Click` asks for them, which matches the
    // start state of `m_contrasenasVisibles` that the checks read.
    for (int i = anterior; i <= confirmacion; ++i) {
        Dato[i]->hide();
        Valor[i]->hide();
    }

    CmdContrasena = new QPushButton(u"C. Contraseña"_s);
    CmdEliminar = new QPushButton(u"Eliminar"_s);
    CmdNuevo = new QPushButton(u"Nuevo"_s);
    for (QPushButton* boton :
         {CmdPermisos, CmdCapturarHuella, CmdContrasena, CmdEliminar, CmdNuevo})
        boton->setAutoDefault(false);

    auto* marcos = new QHBoxLayout;
    marcos->addWidget(marcoLista, 1);
    marcos->addWidget(marcoDatos, 1);
    auto* fila2 = new QHBoxLayout;
    fila2->addWidget(CmdContrasena);
    fila2->addWidget(CmdEliminar);
    fila2->addWidget(CmdNuevo);
    fila2->addStretch();
    auto* disposicion = new QVBoxLayout(panel);
    disposicion->addLayout(marcos);
    disposicion->addLayout(fila2);

    // Following the current row rather than clicks makes the arrow keys load a user too. Row -1
    // means that no row is current, so there is nothing to load.
    connect(ListaUsuarios, &QListWidget::currentRowChanged, this, [this](int filaElegida) {
        if (filaElegida >= 0)
            ListaUsuarios_Click();
    });
    connect(CmdNuevo, &QPushButton::clicked, this, &FrmOpciones::CmdNuevo_Click);
    connect(CmdEliminar, &QPushButton::clicked, this, &FrmOpciones::CmdEliminar_Click);
    connect(CmdPermisos, &QPushButton::clicked, this, &FrmOpciones::CmdPermisos_Click);
    connect(CmdCapturarHuella, &QPushButton::clicked, this, &FrmOpciones::CmdCapturarHuella_Click);
    connect(CmdContrasena, &QPushButton::clicked, this, &FrmOpciones::CmdContrasena_Click);
    return panel;
}

QString FrmOpciones::Texto(int indice) const
{
    // A box that was not built has a null pointer and reads as empty text.
    return Valor[indice] ? Valor[indice]->text() : QString();
}

void FrmOpciones::tbsOptions_Click()
{
    const int elegida = tbsOptions->currentIndex() + 1;
    for (int i = 0; i < NumeroPestanas; ++i)
        picOptions[i]->setEnabled(i + 1 == elegida);
    // The state is read before loading and put back afterwards, so filling a tab does not count as
    // an edit. Apply then takes the same state as Accept.
    const bool aceptar = CmdAceptar->isEnabled();
    // Edits not yet applied stay on screen.
    if (elegida <= 6 && PestanaModificada[elegida] == 1)
        return;
    if (elegida == PestanaUsuarios)
        CargarUsuarios();
    // What the tab shows now counts as unedited. Tab 7 gets here on every visit, since
    // `PestanaDeValor` never raises a flag for it.
    PestanaModificada[elegida] = 0;
    CmdAceptar->setEnabled(aceptar);
    CmdAplicar->setEnabled(aceptar);
}

void FrmOpciones::CargarUsuarios()
{
    // Refilling the list is no choice of a user.
    const QSignalBlocker bloqueo(ListaUsuarios);
    ListaUsuarios->clear();
    if (EjecutarConsulta(u"SELECT * FROM usuario"_s)) {
        // `rs` refers to the shared `RsConsulta`, so nothing in this loop may run another query
        // through it.
        for (ConjuntoDatos& rs = modModulo::RsConsulta; rs.Abierto() && !rs.Eof();
             rs.MoverSiguiente())
            ListaUsuarios->addItem(rs.Campo(u"Usuario"_s).toString());
    }
    // Closed whether or not the query succeeded, so the shared set is not left open for its next
    // user.
    modModulo::RsConsulta.Cerrar();
}

// Runs on every change of text, including `setText` and `clear` from the code. Methods that fill
// or empty boxes must therefore lower the flag afterwards, which `MostrarCamposContrasena(false)`
// does.
void FrmOpciones::Valor_Change(int indice)
{
    if (indice == usuario)
        CmdPermisos->setEnabled(!Texto(usuario).isEmpty());
    if (const int pestana = PestanaDeValor(indice); pestana != 0)
        PestanaModificada[pestana] = 1;
    CmdAplicar->setEnabled(true);
    CmdAceptar->setEnabled(true);
}

bool FrmOpciones::CmdAplicar_Click()
{
    // Stays 0 on each early return and becomes 1 only at the end, so `CmdAceptar_Click` can tell a
    // finished apply from a refused one.
    Descargar_OPC = 0;
    // A one-time request to skip: it is cleared as it is honoured, and the next press applies
    // normally.
    if (modModulo::OmitirComando) {
        modModulo::OmitirComando = false;
        return false;
    }
    // A refused or failed write leaves the flag and the buttons as they are, so the user can
    // correct the boxes and apply again.
    if (PestanaModificada[PestanaUsuarios] == 1 && !AplicarUsuarios())
        return false;
    CmdAplicar->setEnabled(false);
    CmdAceptar->setEnabled(false);
    Descargar_OPC = 1;
    return true;
}

void FrmOpciones::CmdAceptar_Click()
{
    // The dialog closes only when everything was applied; otherwise it stays open with the edits
    // in place.
    if (CmdAplicar_Click() && Descargar_OPC == 1)
        accept();
}

bool FrmOpciones::AplicarUsuarios()
{
    // With no user loaded there is no row to write: an empty name would address rows
    // whose user column is empty.
    if (AuxUsuario_OPC.isEmpty()) {
        LimpiarUsuario();
        return true;
    }
    // The first field is the stored name that finds the row, the second the name it should have.
    // The password stays `nullopt` unless the password boxes are open.
    Usuarios::Cambio cambio{AuxUsuario_OPC, Texto(usuario), Texto(nombre), std::nullopt};
    // The comparison is case-sensitive, so changing "ana" to "Ana" counts as a rename and is asked
    // about; No is the default answer.
    if (cambio.usuario != AuxUsuario_OPC) {
        if (MsgBox(u"Cambiará el nombre de Usuario tambien, ¿deseas continuar?"_s, Botones::SiNo,
                   Icono::Pregunta, u"Aviso"_s, Respuesta::No)
            != Respuesta::Si)
            return false;
        // An empty login name would leave the user, and every row re-pointed to it, nameless.
        if (cambio.usuario.isEmpty()) {
            Aviso(u"No especificaste un Código de Usuario, debes indicarlo"_s, Icono::Advertencia);
            Valor[usuario]->setFocus();
            return false;
        }
    }
    if (m_contrasenasVisibles) {
        // The old password is checked against the stored name, not the typed one, because a rename
        // has not been written yet at this point.
        if (!Usuarios::ContrasenaValida(AuxUsuario_OPC, Texto(anterior))) {
            Aviso(u"La contraseña no es válida"_s, Icono::Critico);
            Valor[anterior]->setFocus();
            return false;
        }
        if (Texto(nueva) != Texto(confirmacion)) {
            Aviso(u"Las contraseñas nuevas no coinciden"_s, Icono::Critico);
            Valor[nueva]->setFocus();
            return false;
        }
        cambio.contrasena = Texto(nueva);
    }
    const ResultadoTransaccion resultado = Usuarios::Aplicar(cambio);
    if (!resultado) {
        // A rename to a login name already taken shows up here as a duplicate key, as no lookup is
        // made beforehand.
        if (resultado.error.EsLlaveDuplicada()) {
            Aviso(u"El Usuario ya existe, indica otro nombre"_s, Icono::Critico);
            Valor[usuario]->setFocus();
        } else {
            Aviso(u"No se pudieron guardar los cambios del usuario."_s, Icono::Critico);
        }
        return false;
    }
    // When the user in session was the one changed, his name in memory and in the main window's
    // panel must follow the stored one. This has to come before `LimpiarUsuario`, which empties
    // `AuxUsuario_OPC`.
    if (modModulo::UsuarioActual
        && modModulo::UsuarioActual->Usuario.compare(AuxUsuario_OPC, Qt::CaseInsensitive) == 0) {
        modModulo::UsuarioActual->Usuario = cambio.usuario;
        modModulo::Principal.PonerPanel(4, cambio.usuario);
    }
    LimpiarUsuario();
    return true;
}

void FrmOpciones::ListaUsuarios_Click()
{
    QListWidgetItem* elegido = ListaUsuarios->currentItem();
    if (!elegido)
        return;
    // Open password boxes stand for an unsaved password change. Any answer but Yes returns before
    // loading, so the boxes and `AuxUsuario_OPC` keep the earlier user.
    if (m_contrasenasVisibles
        && MsgBox(u"No has guardado la modificación en la CONTRASEÑA, ¿deseas continuar?"_s,
                  Botones::SiNo, Icono::Pregunta, u"Aviso"_s, Respuesta::No)
            != Respuesta::Si)
        return;
    const ConjuntoDatos fila =
        ConsultarDatos(u"SELECT Usuario, Nombre FROM usuario WHERE Usuario=?"_s, {elegido->text()});
    if (fila.Abierto() && !fila.Eof()) {
        // Taken from the row just read, since later edits to the box must not change which row
        // `AplicarUsuarios` addresses.
        AuxUsuario_OPC = fila.Campo(0).toString();
        Valor[usuario]->setText(AuxUsuario_OPC);
        if (!fila.Campo(1).isNull())
            Valor[nombre]->setText(fila.Campo(1).toString());
    }
    // Comes last because the `setText` calls above raised the tab's flag; this lowers it, so a
    // user merely loaded is not taken for an edited one.
    MostrarCamposContrasena(false);
}

void FrmOpciones::CmdNuevo_Click()
{
    const QString login = Texto(usuario);
    // This lookup gives an early answer; the duplicate-key case after `Agregar` covers a name
    // taken between the lookup and the insert.
    if (Usuarios::Buscar(login)) {
        Aviso(u"El Usuario ya existe, indica otro nombre"_s, Icono::Critico);
        Valor[usuario]->setFocus();
        return;
    }
    if (login.isEmpty()) {
        Aviso(u"No especificaste un Código de Usuario, debes indicarlo"_s, Icono::Advertencia);
        Valor[usuario]->setFocus();
        return;
    }
    if (Texto(nombre).isEmpty()) {
        Aviso(u"No especificaste un Nombre para el Usuario, debes indicarlo"_s, Icono::Advertencia);
        Valor[nombre]->setFocus();
        return;
    }
    // A password typed twice differently must not become the new user's.
    if (m_contrasenasVisibles && Texto(nueva) != Texto(confirmacion)) {
        Aviso(u"Las contraseñas nuevas no coinciden"_s, Icono::Critico);
        Valor[nueva]->setFocus();
        return;
    }
    if (MsgBox(u"Se agregará un Usuario nuevo"_s, Botones::SiNo, Icono::Pregunta, u"Aviso"_s)
        != Respuesta::Si)
        return;
    const ResultadoTransaccion agregado = Usuarios::Agregar(login, Texto(nombre), Texto(nueva));
    if (!agregado) {
        // The boxes keep what was typed, for another name or another try.
        if (agregado.error.EsLlaveDuplicada())
            Aviso(u"El Usuario ya existe, indica otro nombre"_s, Icono::Critico);
        else
            Aviso(u"No se pudo agregar el usuario; no se guardó nada."_s, Icono::Critico);
        Valor[usuario]->setFocus();
        return;
    }
    LimpiarUsuario();
    Valor[usuario]->setFocus();
}

void FrmOpciones::CmdEliminar_Click()
{
    // The user to delete is the one named in the box, not the row selected in the list, also when
    // the Delete key brought us here.
    const QString login = Texto(usuario);
    const bool existe = Usuarios::Buscar(login).has_value();
    // Compared without regard to case, so the user in session is recognised however his name was
    // typed.
    if (modModulo::UsuarioActual
        && login.compare(modModulo::UsuarioActual->Usuario, Qt::CaseInsensitive) == 0) {
        Aviso(u"El Usuario no se puede eliminar porque esta usando el Sistema Actualmente"_s,
              Icono::Critico);
        return;
    }
    if (!existe) {
        Aviso(u"El Usuario no se puede eliminar porque no existe"_s, Icono::Critico);
        return;
    }
    // The mode and the code must be set before opening, because the dialog's constructor reads
    // them. The second parameter is emptied so that no earlier value can pass for a substitute.
    modModulo::EstadoDialogo = Sustitucion::Usuarios;
    modModulo::ParametroDialogo1 = login;
    modModulo::ParametroDialogo2.clear();
    RegistroVentanas::Abrir(u"FrmEliminar"_s);
    // Cancelling leaves 0 in `EstadoDialogo`, and nothing is deleted.
    if (modModulo::EstadoDialogo != aceptado)
        return;
    switch (Usuarios::Eliminar(login, modModulo::ParametroDialogo2)) {
    // Only a completed deletion empties the boxes and reloads the list; the other outcomes leave
    // the boxes as they were.
    case Usuarios::Eliminacion::Hecha: LimpiarUsuario(); return;
    case Usuarios::Eliminacion::SinUsuario:
        Aviso(u"El Usuario no se puede eliminar porque no existe"_s, Icono::Critico);
        return;
    case Usuarios::Eliminacion::SinSustituto:
        Aviso(u"El usuario elegido para sustituirlo ya no existe; no se cambió nada."_s,
              Icono::Critico);
        return;
    case Usuarios::Eliminacion::Fallida:
        Aviso(u"No se pudo eliminar el usuario; no se cambió nada."_s, Icono::Critico);
        return;
    }
}

void FrmOpciones::CmdPermisos_Click()
{
    // The box may hold a name that was typed but not yet added or applied, and such a name has no
    // user to give permissions to.
    if (!Usuarios::Buscar(Texto(usuario))) {
        Aviso(u"Este usuario no existe y no se pueden modificar los permisos"_s, Icono::Critico);
        return;
    }
    modModulo::ParametroDialogo1 = Texto(usuario);
    RegistroVentanas::Abrir(u"FrmPermisosUsuario"_s);
}

void FrmOpciones::CmdCapturarHuella_Click()
{
    if (!Usuarios::Buscar(Texto(usuario))) {
        Aviso(u"Este usuario no existe y no se puede capturar huella digital."_s, Icono::Critico);
        return;
    }
    modModulo::ParametroDialogo1 = Texto(usuario);
    // Tells the capture dialog what kind of person the code names; it is the same word by which
    // `VentanaAcceso::LeerMuestra` selects its rows.
    modModulo::ParametroDialogo2 = u"usuario"_s;
    RegistroVentanas::Abrir(u"FrmCapturaHuella"_s);
}

void FrmOpciones::CmdContrasena_Click()
{
    // The boxes are shown first, because a hidden box cannot take the focus.
    MostrarCamposContrasena(true);
    Valor[anterior]->setFocus();
}

void FrmOpciones::MostrarCamposContrasena(bool mostrar)
{
    // Hidden boxes are emptied too, so a password left behind never reaches the next user
    // added.
    for (int i = anterior; i <= confirmacion; ++i) {
        Dato[i]->setVisible(mostrar);
        Valor[i]->setVisible(mostrar);
        Valor[i]->clear();
    }
    // Kept as a member because `isVisible()` would also be false while another tab is in front,
    // and `AplicarUsuarios` can run from there.
    m_contrasenasVisibles = mostrar;
    CmdContrasena->setEnabled(!mostrar);
    // Has to follow the loop: emptying a filled box runs `Valor_Change`, which raises this flag
    // again.
    if (!mostrar)
        PestanaModificada[PestanaUsuarios] = 0;
}

void FrmOpciones::LimpiarUsuario()
{
    for (int i = usuario; i <= confirmacion; ++i)
        Valor[i]->clear();
    // An emptied tab holds no user: a later apply must not write the one shown before.
    AuxUsuario_OPC.clear();
    // Lowers the flag that emptying the boxes raised. Without it `tbsOptions_Click` would see
    // pending edits and return before reading the list again.
    MostrarCamposContrasena(false);
    tbsOptions_Click();
}

bool FrmOpciones::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == ListaUsuarios && evento->type() == QEvent::KeyRelease
        && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Delete)
        CmdEliminar_Click();
    // The key is passed on rather than consumed, so the list still handles it as usual.
    return QDialog::eventFilter(objeto, evento);
}
