#pragma once

#include <array>
#include <optional>

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include "catalogs/CatalogoChico.h"
#include "core/ventanas/TextosCampos.h"

class EnlaceCampos;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

/// What tells the sellers', routes' and payment conditions' dialogs apart.
struct DisenoCatalogoChico
{
    QString nombre; // the name the dialog is registered under
    QString titulo;
    QString marco;
    TablaCatalogoChico tabla;
    QStringList etiquetas;   // one per box, in box order
    QList<int> largos;       // maximum length of each box
    QStringList encabezados; // grid columns 1 onwards
    QList<int> anchos;       // grid column widths in twips, column 0 first
    QString textoCuenta;     // before the count in panel 2
    QString sinCodigo;
    QString sinNombre;
    QString confirmar;
    QString noExiste;
    QString cancelarEdicion;
    QString cancelarLibre;
    QString cerrarEdicion;
    /// Modes that close the dialog after a creation, and after a confirmed cancel.
    QList<int> cierranAlCrear;
    QList<int> cierranAlCancelar;
    /// Payment conditions: price list, numeric boxes, permissions, the name box alone
    /// narrowing, the list read through the executor and the pre-typed code.
    bool condiciones = false;
};

DisenoCatalogoChico DisenoVendedores();
DisenoCatalogoChico DisenoRutas();
DisenoCatalogoChico DisenoCondPago();

/// One modal dialog design over a small catalogue: boxes above a list that narrows while the
/// user types; "&Nuevo", "&Guardar", "&Eliminar" (through the substitute dialog
/// "FrmEliminar") and "&Cancelar". It keeps the mode it was opened with in `EstadoDialogo`
/// and leaves 1 there only after a creation that closed it, 0 otherwise.
class FrmCatalogoChico : public QDialog
{
    Q_OBJECT

public:
    static constexpr int ModoMenu = 12;

    explicit FrmCatalogoChico(DisenoCatalogoChico diseno, QWidget* parent = nullptr);
    ~FrmCatalogoChico() override;

    /// Opens it modally over the active window, as the openers do.
    static void Mostrar(const DisenoCatalogoChico& diseno);
    /// The one shown at the moment (tests).
    static FrmCatalogoChico* Abierto();

    void Nuevo();
    void Eliminar();
    void Cancelar();
    void Borrar_datos();
    void CmdGuardar_Click();

    bool Modificando() const { return m_modificando != 0; }

    std::array<QLineEdit*, 5> Dato{};
    QComboBox* CmbPrecio = nullptr;
    QTableWidget* Grid = nullptr;
    QPushButton* CmdEliminar = nullptr;
    QPushButton* CmdGuardar = nullptr;
    QPushButton* CmdAceptar = nullptr;
    QPushButton* CmdCancelar = nullptr;

    void reject() override;

protected:
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void ConstruirControles();
    /// `escrito`: a narrowing while the user types, which never replaces the typed text.
    void LlenarGrid(const QString& sql, const QVariantList& valores = {}, bool escrito = false);
    /// The one record a narrowing left, shown in the boxes and edited.
    void CargarCoincidencia();
    void MostrarRegistro(const ConjuntoDatos& filas);
    void Dato_Change(int indice);
    void Grid_EnterCell(int fila);
    void CopiarSeleccion();
    std::optional<Rechazo> Dato_LostFocus(int indice);
    /// The values of the boxes in table order, numbers read back from their shown form.
    QVariantList Valores() const;
    bool Permitido(quint8 permiso, const QString& columna);
    int Cajas() const { return int(m_diseno.etiquetas.size()); }
    void Avisar(const QString& texto);
    void Terminar();

    DisenoCatalogoChico m_diseno;
    CatalogoChico m_catalogo;
    EnlaceCampos* m_enlace = nullptr;
    int m_modo = 0;
    quint8 m_click = 0;       // Click_Grid_VEN, Click_Grid_RUT, Click_Grid_CPA
    quint8 m_modificando = 0; // ModificandoVendedor, ModificandoRuta, ModificandoCond
    QString m_coincidencia;   // the code of the one record a narrowing left, not yet loaded
    int m_rechazada = -1;     // the numeric box last refused, until it is left with a number
    bool m_creadoAlCerrar = false;
    bool m_terminado = false;
};
