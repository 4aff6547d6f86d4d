/*
 * Loads one connection record into text boxes and check boxes and writes it back when the user
 * accepts. The constructor builds the controls, settles which record is meant and fills them in;
 * records count from 1, so index 0 stands for "none found". Aceptar gathers the controls into a
 * local record, has it checked and passes it to GuardarConexionEditada, so a refusal leaves the
 * dialog open with the typed values. Mode, description and result travel through the globals of
 * modModulo: the constructor reads them, Aceptar sets them on success and done settles the state
 * on closing.
 */
#include "core/conexiones/FrmDatosdeConexion.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Dialogos.h"
#include "core/Windows1252.h"
#include "core/conexiones/ListaDeConexiones.h"
#include "core/estacion/Encriptar.h"
#include "core/modModulo.h"
#include "core/ventanas/ResaltarFoco.h"
#include "core/ventanas/VentanaDialogo.h"

using namespace Qt::StringLiterals;

namespace {

struct CampoEditor
{
    const char16_t* etiqueta;
    int limite;
};

// The position in this table is the index into Dato. MostrarRegistro and Aceptar use the same
// numbers, as does campoContrasena, so a reordering here must be made there too.
const CampoEditor campos[8] = {
    {u"Código :", 5},
    {u"Descripción :", 25},
    {u"Nombre de la BD :", 20},
    {u"Nombre del Servidor :", 50},
    {u"Usuario :", 10},
    {u"Contraseña :", 10},
    {u"Nombre de la Conexión :", 10},
    {u"Puerto de Conexión :", 5},
};

constexpr int campoContrasena = 5;

const QString tituloAviso = u"Aviso"_s;

} // namespace

FrmDatosdeConexion::FrmDatosdeConexion(QWidget* parent)
    : QDialog(parent)
{
    ComoDialogo(this, parent);
    ConstruirControles();

    // Which record: the one in use, the one named, or a new one after the existing ones.
    const int numero = modModulo::NumeroConexiones;
    // ConexionActual counts only within 1 to numero; otherwise m_indice stays 0.
    if (modModulo::EstadoDialogo == 38 && modModulo::ConexionActual >= 1
        && modModulo::ConexionActual <= numero)
        m_indice = modModulo::ConexionActual;
    else if (modModulo::EstadoDialogo != 38 && !modModulo::ParametroDialogo1.isEmpty())
        m_indice = IndiceConexion(modModulo::ParametroDialogo1);
    // A description that matches no record also leaves 0 and so opens a new record. With 3 stored
    // connections the new one gets index 4, the single value past the end that
    // GuardarConexionEditada takes as an addition.
    m_nuevo = m_indice == 0;
    if (m_nuevo)
        m_indice = numero + 1;
    MostrarRegistro(m_nuevo ? RegistroConexion() : modModulo::Conexiones[m_indice]);
}

void FrmDatosdeConexion::ConstruirControles()
{
    setWindowTitle(u"Valores de Conexión de las BD"_s);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    setModal(true);

    auto* marco = new QGroupBox(u"Indica los datos de Conexión de la Base de Datos"_s, this);
    auto* rejilla = new QGridLayout(marco);
    for (int i = 0; i < 8; ++i) {
        auto* etiqueta = new QLabel(QString::fromUtf16(campos[i].etiqueta), marco);
        Dato[i] = new QLineEdit(marco);
        // The limit holds for text set by MostrarRegistro as well as for typing.
        Dato[i]->setMaxLength(campos[i].limite);
        Dato[i]->setObjectName(u"Dato%1"_s.arg(i));
        etiqueta->setBuddy(Dato[i]);
        ResaltarAlEnfocar(Dato[i]);
        rejilla->addWidget(etiqueta, i, 0, Qt::AlignRight);
        rejilla->addWidget(Dato[i], i, 1);
    }
    Dato[campoContrasena]->setEchoMode(QLineEdit::Password);
    ChkClientes = new QCheckBox(u"Compartir Información de Clientes"_s, marco);
    ChkProveedores = new QCheckBox(u"Compartir Información de Proveedores"_s, marco);
    ChkProductos = new QCheckBox(u"Compartir Información de Productos"_s, marco);
    rejilla->addWidget(ChkClientes, 8, 1);
    rejilla->addWidget(ChkProveedores, 9, 1);
    rejilla->addWidget(ChkProductos, 10, 1);

    CmdAceptar = new QPushButton(u"&Aceptar"_s, this);
    CmdCancelar = new QPushButton(u"&Cancelar"_s, this);
    CmdAceptar->setDefault(true);
    CmdAceptar->setAutoDefault(true);
    CmdCancelar->setAutoDefault(false);
    connect(CmdAceptar, &QPushButton::clicked, this, &FrmDatosdeConexion::Aceptar);
    connect(CmdCancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(CmdAceptar);
    botones->addWidget(CmdCancelar);
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(marco);
    principal->addLayout(botones);
    principal->setSizeConstraint(QLayout::SetFixedSize);
}

void FrmDatosdeConexion::MostrarRegistro(const RegistroConexion& registro)
{
    Dato[0]->setText(registro.Codigo);
    Dato[1]->setText(registro.Descripcion);
    Dato[2]->setText(registro.BaseDatos);
    Dato[3]->setText(registro.Servidor);
    Dato[4]->setText(registro.Usuario);
    // The record holds the password encoded. Mode 2 here reverses mode 1 in Aceptar, and both
    // sides must use the same code page, or the password would change on a mere open and accept.
    Dato[5]->setText(Windows1252::Decodificar(Encriptar(registro.Contrasena, u"2"_s)));
    Dato[6]->setText(registro.NombreConexion);
    Dato[7]->setText(registro.Puerto);
    ChkClientes->setChecked(registro.CompartirClientes == 1);
    ChkProveedores->setChecked(registro.CompartirProveedores == 1);
    ChkProductos->setChecked(registro.CompartirProductos == 1);
}

void FrmDatosdeConexion::EnfocarCampo(const QString& campo)
{
    for (int i = 0; i < 8; ++i) {
        // The caption without its last two characters is the field's name: "Usuario :" gives
        // "Usuario". A name that matches no caption, the empty one included, leaves the focus
        // where it is.
        if (QString::fromUtf16(campos[i].etiqueta).chopped(2) == campo) {
            Dato[i]->setFocus();
            return;
        }
    }
}

void FrmDatosdeConexion::Aceptar()
{
    if (Dato[0]->text().isEmpty() || Dato[1]->text().isEmpty()) {
        MsgBox(u"Debes indicar un código y una descripción para la conexión"_s, Botones::Aceptar,
               Icono::Advertencia, tituloAviso);
        Dato[0]->setFocus();
        return;
    }

    // Checked before anything is stored: a value the file or the driver would refuse is
    // named to the user, who can still mend it here.
    if (const QString rechazo = RechazoContrasena(Dato[campoContrasena]->text());
        !rechazo.isEmpty()) {
        MsgBox(rechazo, Botones::Aceptar, Icono::Advertencia, tituloAviso);
        Dato[campoContrasena]->setFocus();
        return;
    }
    // An edit starts from the stored record so that what the form does not show, such as Posicion,
    // is kept.
    RegistroConexion registro = m_nuevo ? RegistroConexion() : modModulo::Conexiones[m_indice];
    registro.Codigo = Dato[0]->text();
    registro.Descripcion = Dato[1]->text();
    registro.BaseDatos = Dato[2]->text();
    registro.Servidor = Dato[3]->text();
    registro.Usuario = Dato[4]->text();
    registro.Contrasena = Encriptar(Windows1252::Codificar(Dato[campoContrasena]->text()), u"1"_s);
    registro.NombreConexion = Dato[6]->text();
    registro.Puerto = Dato[7]->text();
    registro.CompartirClientes = ChkClientes->isChecked() ? 1 : 0;
    registro.CompartirProveedores = ChkProveedores->isChecked() ? 1 : 0;
    registro.CompartirProductos = ChkProductos->isChecked() ? 1 : 0;
    // A new connection goes last: with 3 stored it gets position 4. The value is capped before it
    // is narrowed to a quint8.
    if (m_nuevo)
        registro.Posicion = quint8(qMin(m_indice, MaximoConexiones));

    QString campo;
    if (const QString rechazo = RechazoConexion(registro, &campo); !rechazo.isEmpty()) {
        MsgBox(rechazo, Botones::Aceptar, Icono::Advertencia, tituloAviso);
        EnfocarCampo(campo);
        return;
    }
    QString error;
    // On failure the dialog stays open, so the user can correct the values or try again.
    if (!GuardarConexionEditada(m_indice, registro, &error)) {
        MsgBox(error, Botones::Aceptar, Icono::Advertencia, tituloAviso);
        return;
    }
    // Both globals are set before accept(), because accept() runs done(), which turns a state
    // other than 1 into 0. The connection list takes its row text from this description.
    modModulo::ParametroDialogo1 = registro.Descripcion;
    modModulo::EstadoDialogo = 1;
    accept();
}

// Accepting, cancelling and closing the window all end here. After a cancel EstadoDialogo still
// holds the mode number, which the caller must not read as a result.
void FrmDatosdeConexion::done(int resultado)
{
    if (modModulo::EstadoDialogo != 1)
        modModulo::EstadoDialogo = 0;
    QDialog::done(resultado);
}
