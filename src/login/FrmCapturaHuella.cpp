/*
 * Connects the enrolment control to the stored fingerprints of one person. On first activation it
 * loads that person's mask into the control, or closes with a message if it cannot. From then on
 * the control's events save or delete a fingerprint at once, so "Cerrar" has nothing left to
 * store. A failed write is reported to the user and, through `Status`, to the control, which
 * undoes its change.
 */
#include "login/FrmCapturaHuella.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/Dialogos.h"
#include "core/modModulo.h"
#include "core/ventanas/VentanaDialogo.h"
#include "login/ControlesHuella.h"
#include "login/Huellas.h"

using namespace Qt::StringLiterals;

namespace {
constexpr int limiteHuellas = 10;
}

FrmCapturaHuella::FrmCapturaHuella(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                  | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    ComoDialogo(this, parent);
    setWindowTitle(u"Captura de Huellas Digitales"_s);
    setModal(true);
    DPFPEnrollmentControl1 = new ControlInscripcion(this);
    Close = new QPushButton(u"Cerrar"_s, this);
    auto* abajo = new QHBoxLayout;
    abajo->addStretch();
    abajo->addWidget(Close);
    auto* capas = new QVBoxLayout(this);
    capas->addWidget(DPFPEnrollmentControl1, 1);
    capas->addLayout(abajo);
    // Keeps the window at the size its contents ask for.
    capas->setSizeConstraint(QLayout::SetFixedSize);

    connect(Close, &QPushButton::clicked, this, &QDialog::accept);
    DPFPEnrollmentControl1->AlInscribir = [this](int dedo, const QByteArray& plantilla,
                                                 EstadoHuella& estado) {
        Inscribir(dedo, plantilla, estado);
    };
    DPFPEnrollmentControl1->AlEliminar = [this](int dedo, EstadoHuella& estado) {
        Eliminar(dedo, estado);
    };
}

bool FrmCapturaHuella::event(QEvent* evento)
{
    // `m_activa` lets the load run once from here or from `showEvent`, whichever comes first;
    // returning from a message box does not reload the mask.
    if (evento->type() == QEvent::WindowActivate && !m_activa)
        Activar();
    return QDialog::event(evento);
}

void FrmCapturaHuella::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // Without a window manager the window may never be activated.
    QTimer::singleShot(0, this, [this] {
        if (!m_activa && isVisible())
            Activar();
    });
}

void FrmCapturaHuella::Activar()
{
    // Set before any message box opens, since closing one activates this window again and would
    // re-enter here.
    m_activa = true;
    if (!DPFPEnrollmentControl1->PonerLimite(limiteHuellas)
        || modModulo::ParametroDialogo1.isEmpty()) {
        MsgBox(u"No se puede capturar la huella, cliente no seleccionado: "_s);
        reject();
        return;
    }
    QString error;
    const std::optional<int> mascara =
        MascaraGuardada(modModulo::ParametroDialogo2, modModulo::ParametroDialogo1, &error);
    // Two failures meet here: a mask that could not be read, whose cause is already in `error`,
    // and one the control refuses, such as 1024, whose cause is written below.
    if (!mascara || !DPFPEnrollmentControl1->PonerMascara(*mascara)) {
        if (mascara)
            error = u"máscara fuera de rango: %1"_s.arg(*mascara);
        MsgBox(u"Configuracion incorrecta: "_s + error);
        reject();
    }
}

void FrmCapturaHuella::Inscribir(int dedo, const QByteArray& plantilla, EstadoHuella& estado)
{
    QString error;
    // The control has already added the finger, so this is the mask to store: enrolling finger 3
    // when only finger 1 was there passes 5.
    if (!GuardarHuella(dedo, plantilla, DPFPEnrollmentControl1->Mascara(), &error)) {
        // Makes the control take the finger's bit out again.
        estado.Status = 1;
        MsgBox(u"No se pudo guardar la huella: "_s + error, Botones::Aceptar, Icono::Critico,
               TituloAplicacion);
    }
}

void FrmCapturaHuella::Eliminar(int dedo, EstadoHuella& estado)
{
    QString error;
    // Here the mask already lacks the finger: deleting finger 3 from mask 5 passes 1.
    if (!EliminarHuella(dedo, DPFPEnrollmentControl1->Mascara(), &error)) {
        estado.Status = 1;
        MsgBox(u"No se pudo eliminar la huella: "_s + error, Botones::Aceptar, Icono::Critico,
               TituloAplicacion);
    }
}
