#pragma once

#include <QDialog>

class Camara;
class QAction;
class QLabel;
class QTimer;
class RanurasImagen;

/// "Captura de Imagenes": the live picture of the first video input; each capture puts the
/// current frame into the first marked slot of the picture slots it was handed, unmarks it
/// and lowers `ValorDialogo2`, and the window closes when none is left. Closing leaves
/// `EstadoDialogo` 1 and releases the device.
class FrmCapturaImagen : public QDialog
{
    Q_OBJECT

public:
    /// `camara` nullptr: there is no device.
    FrmCapturaImagen(RanurasImagen& ranuras, Camara* camara, QWidget* parent = nullptr);
    ~FrmCapturaImagen() override;

    /// Shows it modally for `ranuras` with the installed device.
    static void Mostrar(RanurasImagen& ranuras, QWidget* parent);

    QWidget* Picture1 = nullptr;
    QLabel* Picture2 = nullptr;
    QTimer* Timer1 = nullptr;
    QAction* MnuCapturarImagen = nullptr;
    QAction* MnuRecurso = nullptr;
    QAction* MnuFormato = nullptr;
    QAction* MnuCompresion = nullptr;
    QAction* MnuIniciarCaptura = nullptr;
    QAction* MnuCapturarCuadros = nullptr;
    QAction* MnuIniciar = nullptr;
    QAction* MnuDetener = nullptr;

    /// -1 while connected to the device, else 0.
    int CamaraConectada = 0;

    /// "&Capturar Imagen": at once, or once per `ValorDialogo` seconds.
    void CapturarImagen();
    /// One capture into the first marked slot.
    void UnaCaptura();
    void Iniciar();
    void Detener();
    void Formato();
    void IniciarCaptura();

    void done(int resultado) override;

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    RanurasImagen& m_ranuras;
    Camara* m_camara;
    bool m_grabando = false;
};
