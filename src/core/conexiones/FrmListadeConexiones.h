#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;
class QTimer;
class QToolButton;
class QWidget;

/// The connection list "Lista de Conexiones Disponibles", shown modally. `EstadoDialogo` 38
/// offers a choice of connection and closes itself, as cancelled, after
/// `SegundosConexiones` seconds unless a row was selected; accepted, `ConexionActual` is
/// the chosen record. Any other mode maintains the list: additions, modifications and
/// deletions are written at once, a new order when the list is accepted. Afterwards
/// `EstadoDialogo` is 1 when accepted (or, in maintenance, when an editor was), else 0.
class FrmListadeConexiones : public QDialog
{
    Q_OBJECT

public:
    explicit FrmListadeConexiones(QWidget* parent = nullptr);

    /// Sets `EstadoDialogo` to `modo`, shows the list modally and gives `EstadoDialogo`.
    static int Mostrar(int modo, QWidget* parent = nullptr);

    void Aceptar();
    void Anadir();
    void Modificar();
    void Eliminar();
    void MoverArriba();
    void MoverAbajo();

    QListWidget* ListaConexiones = nullptr;
    QPushButton* CmdAnadir = nullptr;
    QPushButton* CmdModificar = nullptr;
    QPushButton* CmdEliminar = nullptr;
    /// The up-down control: its two arrows move the selected row.
    QWidget* CmdPosicion = nullptr;
    QToolButton* CmdPosicionArriba = nullptr;
    QToolButton* CmdPosicionAbajo = nullptr;
    QPushButton* CmdAceptar = nullptr;
    QPushButton* CmdCancelar = nullptr;
    QTimer* Timer1 = nullptr;
    quint8 CambioPreferencia = 0;

    void done(int resultado) override;

private:
    void ConstruirControles();
    void LlenarLista();
    void Seleccion();
    void Mover(int desplazamiento);
    /// The record of the selected row (0 when none is selected or it names none).
    int RegistroSeleccionado() const;
    QStringList Filas() const;

    bool m_eleccion = false;
};
