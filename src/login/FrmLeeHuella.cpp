/*
 * Verifies one finger against the rows of a single person. A sample from the control goes to
 * `LeerMuestra`, which compares it with that person's templates; a match overwrites
 * `ParametroDialogo1` with a marker and moves the focus to the control, whose focus callback then
 * accepts the dialog. `ParametroDialogo1` is thus both input and result, so the caller sets it and
 * `ParametroDialogo2` before the dialog is shown.
 */
#include "login/FrmLeeHuella.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/db/ConjuntoDatos.h"
#include "core/ejecutor/EjecutarConsulta.h"
#include "core/modModulo.h"
#include "core/ventanas/VentanaDialogo.h"
#include "login/ControlesHuella.h"
#include "platform/LectorHuellas.h"

using namespace Qt::StringLiterals;

namespace {
const QString verificado = u"Verificado"_s;
}

FrmLeeHuella::FrmLeeHuella(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                  | Qt::CustomizeWindowHint)
{
    ComoDialogo(this, parent);
    setWindowTitle(u"Verificando Huella Digital"_s);
    setModal(true);
    Label1 = new QLabel(u"Posiciona tu huella digital en el lector para verificar tu identidad."_s,
                        this);
    Label1->setWordWrap(true);
    Label1->setMinimumWidth(260);
    DPFPVerificationControl1 = new ControlVerificacion(this);
    Close = new QPushButton(u"Cancelar"_s, this);

    auto* fila = new QHBoxLayout;
    fila->addWidget(Label1, 1);
    fila->addWidget(DPFPVerificationControl1);
    auto* capas = new QVBoxLayout(this);
    capas->addLayout(fila);
    capas->addWidget(Close, 0, Qt::AlignHCenter);

    connect(Close, &QPushButton::clicked, this, &QDialog::reject);
    DPFPVerificationControl1->AlLeerMuestra =
        [this](const QByteArray& muestra, EstadoHuella& estado) { LeerMuestra(muestra, estado); };
    // The control also gets the focus in ordinary use, so the marker is tested: without it the
    // dialog would accept before any match.
    DPFPVerificationControl1->AlRecibirFoco = [this] {
        if (modModulo::ParametroDialogo1 == verificado && isVisible())
            accept();
    };
}

std::optional<PlantillaHuella>& FrmLeeHuella::Plantilla()
{
    // One template shared by every instance of the dialog; it stays allocated until the program
    // ends.
    static std::optional<PlantillaHuella> plantilla;
    return plantilla;
}

void FrmLeeHuella::LeerMuestra(const QByteArray& muestra, EstadoHuella& estado)
{
    LectorHuellas* lector = LectorInstalado();
    // Once verified the code is gone from the parameter; later samples change nothing.
    if (!lector || modModulo::ParametroDialogo1 == verificado) {
        // Status 1 reports a missing reader, 0 a sample that came after the match.
        estado.Status = lector ? 0 : 1;
        return;
    }
    ConjuntoDatos filas =
        ConsultarDatos(u"SELECT * FROM huelladigital WHERE CodigoPersona=? AND TipoPersona=?"_s,
                       {modModulo::ParametroDialogo1, modModulo::ParametroDialogo2});
    const ResultadoMuestra resultado = CompararMuestra(muestra, filas, Plantilla(), *lector);
    if (resultado.fallida)
        estado.Status = 1;
    // `codigo`, not `fallida`, tells of a match. The marker is written before the focus moves,
    // because the focus callback tests it.
    if (resultado.codigo) {
        modModulo::ParametroDialogo1 = verificado;
        DPFPVerificationControl1->TomarFoco();
    }
}
