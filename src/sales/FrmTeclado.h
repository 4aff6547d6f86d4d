#pragma once

#include <array>

#include <QWidget>

class QPushButton;

/// "Teclado numerico": a keypad for touch screens whose digits type into the control that has
/// the focus in the main window. It never takes the keyboard focus, so the control keeps it.
class FrmTeclado : public QWidget
{
    Q_OBJECT

public:
    explicit FrmTeclado(QWidget* parent = nullptr);

    /// Shows the one keypad, made on first use; an open one is brought forward.
    static FrmTeclado* Mostrar();
    /// The open keypad; nullptr when none.
    static FrmTeclado* Abierto();

    std::array<QPushButton*, 10> CmdNumero{};
    QPushButton* CmdDivision = nullptr;
    QPushButton* CmdMultiplicacion = nullptr;
    QPushButton* CmdResta = nullptr;
    QPushButton* CmdSuma = nullptr;
    QPushButton* CmdSuprimir = nullptr;
    QPushButton* CmdIntro = nullptr;
    QPushButton* CmdPunto = nullptr;

private:
    void ConstruirControles();
    QPushButton* Boton(const QString& nombre, const QString& caption, int columna, int fila,
                       int columnas = 1, int filas = 1);
    void CmdNumero_Click(int indice);
};
