#pragma once

#include <QColor>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "core/Avance.h"
#include "core/progreso/FrmProgreso.h"

/// The progress of a long operation on the user-interface thread, in the progress window,
/// while the window that started it stays disabled. `Init` attaches the two windows; the
/// first `Value` shows the progress window and disables the owner; reaching `Max`, `Terminar`
/// or any other close of the progress window enables the owner again and detaches the
/// window, after which `Value` does nothing until the next `Init`.
class clsBarraProgreso
{
public:
    clsBarraProgreso();
    ~clsBarraProgreso();

    clsBarraProgreso(const clsBarraProgreso&) = delete;
    clsBarraProgreso& operator=(const clsBarraProgreso&) = delete;

    /// Keeps both windows and prepares `ventana` without showing it: title, background,
    /// centred on the screen, above every other window.
    void Init(QWidget* dueno, FrmProgreso* ventana);
    /// Closes the progress window when it is open.
    void Terminar();

    int Max() const { return m_Max; }
    void Max(int valor) { m_Max = valor; }
    QString Caption() const { return m_Caption; }
    /// Also retitles an attached progress window at once.
    void Caption(const QString& texto);
    int Min() const { return m_Min; }
    void Min(int valor) { m_Min = valor; }
    int Value() const { return m_Value; }
    /// Shows the window when hidden, draws, lets pending events run once, and closes the
    /// window once the value reaches `Max`. Ignored without both windows attached.
    void Value(int valor);
    /// While set, `Value` repaints the progress window and lets no other event run: for work
    /// inside a unit of work, which nothing else may touch.
    void SoloPintar(bool valor) { m_soloPintar = valor; }
    bool TextoProgreso() const { return m_TextoProgreso; }
    void TextoProgreso(bool valor) { m_TextoProgreso = valor; }
    QColor BackColor() const { return m_BackColor; }
    /// Shows at the next `Init`.
    void BackColor(const QColor& color) { m_BackColor = color; }
    QColor ProgressColor() const { return m_ProgressColor; }
    void ProgressColor(const QColor& color) { m_ProgressColor = color; }
    QColor ColorPercent() const { return m_ColorPercent; }
    void ColorPercent(const QColor& color) { m_ColorPercent = color; }

    /// The percentage a value shows: 100 when `Max` is 0 or less, else value / Max x 100
    /// rounded half up (`Min` takes no part).
    static int Porcentaje(int valor, int max);

    /// For work that only reports its progress: each report of `hechos` of `total` takes
    /// `total` (when above 0) as `Max` and writes `hechos` as the value.
    ::Avance ComoAvance();

private:
    void Dibujar();
    void AlCerrar();
    void Soltar();

    QPointer<QWidget> m_dueno;
    QPointer<FrmProgreso> m_Form;
    QMetaObject::Connection m_alCerrar;
    QMetaObject::Connection m_alDestruir;

    int m_Max = 100;
    QString m_Caption;
    int m_Min = 0;
    int m_Value = 0;
    bool m_TextoProgreso = true;
    bool m_soloPintar = false;
    QColor m_BackColor = QColor(0xFF, 0xFF, 0xFF);
    QColor m_ProgressColor = QColor(0x00, 0x00, 0xFF);
    QColor m_ColorPercent = QColor(0xFF, 0xFF, 0x00);
};
