/*
 * Lets a user identify himself by password or by finger, with both ways ending in the derived
 * class's `Exito`. The accept button leads to `Aceptar`, which checks the typed password and then
 * loads the permission record; a reading from the fingerprint control leads to `LeerMuestra`,
 * which compares it with the enrolled rows. Neither path closes the window itself, so that is left
 * to `Exito`. The finger path sets `m_identificado`, after which further readings do nothing.
 */
#include "login/VentanaAcceso.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include "core/Dialogos.h"
#include "core/db/ConjuntoDatos.h"
#include "core/ejecutor/EjecutarConsulta.h"
#include "core/ventanas/VentanaDialogo.h"
#include "login/Autenticacion.h"
#include "login/ControlesHuella.h"
#include "platform/LectorHuellas.h"

using namespace Qt::StringLiterals;

VentanaAcceso::VentanaAcceso(const QString& titulo, const QString& textoInvalida, QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                  | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
    , m_textoInvalida(textoInvalida)
{
    ComoDialogo(this, parent);
    setWindowTitle(titulo);
    setModal(true);

    Combo1 = new QComboBox(this);
    Combo1->setEditable(false);
    txtPassword = new QLineEdit(this);
    txtPassword->setEchoMode(QLineEdit::Password);
    CmdAceptar = new QPushButton(u"&Aceptar"_s, this);
    CmdAceptar->setDefault(true);
    CmdAceptar->setAutoDefault(true);
    CmdCancelar = new QPushButton(u"&Cancelar"_s, this);
    DPFPVerificationControl1 = new ControlVerificacion(this);

    auto* fotoUsuario = new QLabel(this);
    fotoUsuario->setPixmap(style()->standardIcon(QStyle::SP_DirHomeIcon).pixmap(32, 32));
    auto* fotoClave = new QLabel(this);
    fotoClave->setPixmap(style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(32, 32));

    auto* rejilla = new QGridLayout;
    rejilla->addWidget(fotoUsuario, 0, 0);
    rejilla->addWidget(Combo1, 0, 1);
    rejilla->addWidget(fotoClave, 1, 0);
    rejilla->addWidget(txtPassword, 1, 1);
    rejilla->addWidget(DPFPVerificationControl1, 0, 2, 2, 1, Qt::AlignCenter);
    rejilla->setColumnMinimumWidth(1, 220);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(CmdAceptar);
    botones->addWidget(CmdCancelar);
    auto* capas = new QVBoxLayout(this);
    capas->addLayout(rejilla);
    capas->addLayout(botones);
    // The layout holds the dialog at its size hint, so the window follows its contents and cannot
    // be resized by hand.
    capas->setSizeConstraint(QLayout::SetFixedSize);

    connect(CmdAceptar, &QPushButton::clicked, this, &VentanaAcceso::Aceptar);
    connect(CmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // `estado` goes by reference, so a `Status` set in `LeerMuestra` reaches the control that
    // raised the event.
    DPFPVerificationControl1->AlLeerMuestra =
        [this](const QByteArray& muestra, EstadoHuella& estado) { LeerMuestra(muestra, estado); };
}

void VentanaAcceso::LlenarUsuarios(const QStringList& usuarios)
{
    Combo1->clear();
    Combo1->addItems(usuarios);
}

void VentanaAcceso::Aceptar()
{
    const ComprobacionContrasena comprobacion =
        ComprobarContrasena(Combo1->currentText(), txtPassword->text());
    std::optional<clsPermisosUsuario> registro;
    // The record is looked up with `comprobacion.usuario` rather than the combo's text, and only
    // after a correct password; any other result leaves `registro` empty.
    if (comprobacion.resultado == ComprobacionContrasena::Resultado::Correcta)
        registro = CargarUsuario(comprobacion.usuario);
    if (comprobacion.resultado == ComprobacionContrasena::Resultado::Invalida) {
        MsgBox(m_textoInvalida, Botones::Aceptar, Icono::Critico, u"Error de Password"_s);
        txtPassword->clear();
        txtPassword->setFocus();
        return;
    }
    // An empty record here means that the check ended neither `Correcta` nor `Invalida`, or that
    // the password was right but `CargarUsuario` gave no record.
    if (!registro) {
        MsgBox(u"Este Usuario no esta registrado"_s, Botones::Aceptar, Icono::Critico, u"Aviso"_s);
        Combo1->setFocus();
        return;
    }
    Exito(comprobacion.usuario, *registro, false);
}

void VentanaAcceso::LeerMuestra(const QByteArray& muestra, EstadoHuella& estado)
{
    LectorHuellas* lector = LectorInstalado();
    // The dialog closes after the control's event: a finger read before that changes nothing.
    if (m_identificado)
        return;
    if (!lector) {
        estado.Status = 1;
        return;
    }
    ConjuntoDatos filas =
        ConsultarDatos(u"SELECT * FROM huelladigital WHERE TipoPersona='usuario'"_s);
    // A finger of a user since renamed or removed identifies nobody.
    std::optional<clsPermisosUsuario> registro;
    // The callback accepts a code only when its permission record loads, and leaves that record in
    // `registro` for `Exito`, which saves a second lookup.
    const ResultadoMuestra resultado =
        CompararMuestra(muestra, filas, Plantilla(), *lector, [&registro](const QString& codigo) {
            registro = CargarUsuario(codigo);
            return registro.has_value();
        });
    if (resultado.fallida)
        estado.Status = 1;
    if (resultado.codigo && registro) {
        // Set before `Exito`, so a reading that arrives while `Exito` still runs is already
        // ignored.
        m_identificado = true;
        Exito(*resultado.codigo, *registro, true);
    }
}
