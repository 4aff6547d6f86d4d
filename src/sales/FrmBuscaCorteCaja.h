#pragma once

#include <QDialog>
#include <QString>

#include "core/principal/BarrasImpresion.h"
#include "printing/clsImprimirDocumento.h"

class GrillaLista;
class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QStatusBar;
class QToolBar;
class QToolButton;

/// The browser of finished cash closings: the latest ones listed with their count and the sum
/// of what was counted, and the chosen one printed again. Its print toolbars are its own and
/// are what the closing printout reads.
class FrmBuscaCorteCaja : public QDialog, public BarrasImpresion
{
    Q_OBJECT

public:
    explicit FrmBuscaCorteCaja(QWidget* parent = nullptr);
    ~FrmBuscaCorteCaja() override;

    void CargarCortes();
    void SumarCortes();
    /// The style, copies and printer of the window's toolbars, the printer made current.
    void PropiedadesImpresion();
    /// "&5 - Reimprimir Corte": asks, then prints the current row's closing.
    void ReimprimirCorte();

    // BarrasImpresion: the window's own toolbars.
    int Estilo() const override;
    void PonerEstilo(int posicion) override;
    QString Copias() const override;
    void PonerCopias(const QString& copias) override;
    QString Impresora() const override;
    void PonerImpresora(const QString& nombre) override;

    void done(int resultado) override;

    // Controls, by their names in the window.
    GrillaLista* Grilla = nullptr;
    QToolBar* ToolImpresion = nullptr;
    QToolBar* ToolImpresora = nullptr;
    QStatusBar* sbStatusBar = nullptr;
    QLabel* Panel[5]{};
    QMenu* MnuAcciones = nullptr;
    QMenu* MnuEdicion = nullptr;
    QAction* MnuActualizar = nullptr;
    QAction* MnuReimprimir = nullptr;
    QAction* MnuCancelar = nullptr;
    QAction* MnuCopiar = nullptr;
    QToolButton* BotonCopias = nullptr;
    QToolButton* BotonImpresora = nullptr;
    QAction* BotonEstilo[3]{};

    // Window state.
    QString ImpresoraDefault;
    quint8 ImpresionDefault = 1;
    qint32 IdCorteSeleccionado = 0;
    /// Where the closing printout draws; empty: on the current printer's queue.
    clsImprimirDocumento::AbridorLienzo AbrirLienzo;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void ConstruirControles();
    void Form_Load();
    void ElegirImpresora(const QString& nombre);

    QActionGroup* m_grupoEstilo = nullptr;
};
