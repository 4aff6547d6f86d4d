#pragma once

#include <optional>

#include <QDialog>

#include "login/Huellas.h"

class ControlVerificacion;
class QLabel;
class QPushButton;
struct EstadoHuella;

/// Checks that the finger on the reader belongs to the person whose code is in
/// `ParametroDialogo1` and type in `ParametroDialogo2`. On return `ParametroDialogo1` reads
/// "Verificado" after a match and is unchanged otherwise; nothing else is touched.
class FrmLeeHuella : public QDialog
{
    Q_OBJECT

public:
    explicit FrmLeeHuella(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    ControlVerificacion* DPFPVerificationControl1 = nullptr;
    QPushButton* Close = nullptr;

private:
    void LeerMuestra(const QByteArray& muestra, EstadoHuella& estado);
    static std::optional<PlantillaHuella>& Plantilla();
};
