#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QWidget>

#include "catalogs/EdicionCatalogo.h"
#include "catalogs/LimitesCajas.h"
#include "core/Dialogos.h"
#include "core/clsPermisosUsuario.h"
#include "core/db/EjecutarEnTransaccion.h"
#include "core/ventanas/ComandosVentana.h"

class Conexion;
class ConjuntoDatos;
class EnlaceCampos;
class QComboBox;
class QLineEdit;
class QTableView;

/// A field whose Enter, in browse state, lists the records whose column contains its text.
struct BusquedaPartes
{
    int indice;
    int siguiente;           // the field Enter moves the focus to
    QString columna;         // holds the typed text; the list is ordered by it
    bool conNombre = false;  // and the name contains the name field's text
    bool soloNumero = false; // only when the typed text reads as a number
};

/// What tells the customer and supplier windows apart in their shared commands.
struct DisenoPartes
{
    QString tabla;
    QString columnaCodigo;
    QString columnaNombre;
    QString textoEdicion; // before the code in panel 1 while editing
    QString textoCuenta;  // before the count in panel 2
    QString sinCodigo;
    QString sinNombre;
    QString noElegido;
    QString noExiste;
    QString confirmar;
    Icono iconoConfirmar = Icono::Ninguno;
    std::optional<Respuesta> porDefectoConfirmar;
    QString eliminar;
    QString cancelarEdicion;
    QString cancelarNuevo;
    /// A missing code or name and nothing chosen to edit: the icon; a code refused as taken
    /// is an error, its text selected when `seleccionar`.
    Icono iconoFalta = Icono::Critico;
    bool seleccionar = false;
    clsPermisosDocumentos clsPermisosUsuario::*permisos = nullptr;
    QString prefijoPermiso; // "Cliente": the columns "ClienteCrear" and so on
    QString dialogoBusqueda;
    int modoDialogo = 0;
    /// The searching fields; the code field (0, on to the name field 1) comes first and also
    /// shows the record of exactly that code when the name field is empty.
    QList<BusquedaPartes> busquedas;
};

/// The customer and supplier catalogue windows: fields above a list of records, the record
/// commands of the main window (`Nuevo` inserts what the fields hold, `Modificar` enters the
/// edit state, `Guardar` saves over the record last shown), the searching fields' Enter, the
/// dashboard's presets and the close while editing. Each window lays out its own fields and
/// says how a record is read, shown and written.
class FrmPartes : public QWidget, public ComandosVentana
{
    Q_OBJECT

public:
    ~FrmPartes() override;

    QWidget* ControlDato(int indice) const override;

    // The record commands.
    void Nuevo();
    void Modificar();
    void Eliminar();
    void Guardar();
    void GuardarImpr() { Guardar(); }
    void Cancelar();
    void Busqueda();
    virtual void Registro() { }
    virtual void Borrar_datos() = 0;

    bool Modificando() const { return m_edicion.Modificando(); }
    /// The code the shown record is stored under (`Pactualizar_CLI`, `Pactualizar_PRV`).
    const QString& CodigoMostrado() const { return m_pactualizar; }

    QTableView* Grid = nullptr;
    ModeloCatalogo* Modelo = nullptr;

protected:
    FrmPartes(Conexion& conexion, DisenoPartes diseno, QWidget* parent);

    /// `Dato(indice)`.
    virtual QLineEdit* Campo(int indice) const = 0;
    /// The number and amount fields, whose leave check a command runs first.
    virtual QList<int> Numericos() const = 0;
    virtual std::optional<bool> ExisteCodigo(const QString& codigo) = 0;
    /// Checks of a new record beyond its code (they say why); true to go on.
    virtual bool AltaAdmitida() { return true; }
    /// Reads record `codigo`, shown when `mostrar`; false when there is none, nothing when the
    /// read failed.
    virtual std::optional<bool> CargarCodigo(const QString& codigo, bool mostrar) = 0;
    /// The current row of a listing that found one record, shown.
    virtual void MostrarFila(const ConjuntoDatos& filas) = 0;
    /// A listed row's cells, columns 1 onwards, from the table's columns by position.
    virtual QStringList CeldasListado(const EdicionCatalogo::TextoColumna& texto) const = 0;
    /// The fields stored as a new record; `fila` gets its list cells.
    virtual ResultadoTransaccion InsertarCampos(QStringList& fila) = 0;
    /// The fields saved over `m_pactualizar` under `nuevoCodigo`; `fila` gets its list cells.
    virtual ResultadoTransaccion GuardarCampos(const QString& nuevoCodigo, QStringList& fila) = 0;
    virtual ResultadoTransaccion EliminarCodigo(const QString& codigo) = 0;
    /// The last write found no row of the code it was given.
    virtual bool NoExistia() const = 0;
    /// The column whose value the last write refused as one its column cannot hold.
    virtual QString ColumnaRechazada() const = 0;
    /// The boxes that edit the table's text columns, with their columns.
    virtual QList<CajaDeColumna> CajasDeTexto() const = 0;

    /// Every box of `CajasDeTexto` takes no more than its column holds; called once the boxes
    /// are made.
    void LimitarCajas();
    /// A write that ended with a value refused (too long or unstorable): its message, the
    /// focus on the box that holds it; false when it ended otherwise.
    bool AvisarRechazo(const ResultadoTransaccion& resultado);

    /// The list grid with `encabezados`, below the fields.
    void CrearLista(const QStringList& encabezados);
    /// Enter moves along `cadena`; the searching fields move on and search themselves.
    void Encadenar(const QList<QWidget*>& cadena);
    void LlenarGrid(const QString& sql, const QVariantList& valores = {});
    bool MostrarCodigo(const QString& codigo);
    void EnterEn(int indice);
    /// The leave check of the number or amount field that still has the focus; false when
    /// it refused the value and the command must stop.
    bool CampoEnCursoValido();
    /// `texto` with the focus to field `foco`; an error (a taken code) or a missing value.
    void Avisar(const QString& texto, int foco, bool error = true);
    bool CamposRequeridos();
    /// After a dialog that picked or created a record (`EstadoDialogo` 1): its code from
    /// `ParametroDialogo1` into the code field, handled as if Enter had been pressed there.
    void MostrarElegido();
    /// Entry `indice` of `lista` chosen: when it is the creation entry `crear`, the catalogue
    /// dialog `dialogo` opens (the payment conditions' after their permission); a record
    /// created there leaves the list refilled by `rellenar` with its last record chosen,
    /// anything else leaves nothing chosen.
    void AbrirCreacion(QComboBox& lista, int indice, const QString& crear, const QString& dialogo,
                       const std::function<void()>& rellenar);

    const QString& ConsultaInicial() const { return m_consultaInicial; }

    void showEvent(QShowEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

    Conexion& m_conexion;
    DisenoPartes m_diseno;
    EdicionCatalogo m_edicion;
    EnlaceCampos* m_enlace = nullptr;
    QString m_pactualizar; // Pactualizar_CLI, Pactualizar_PRV
    quint8 m_click = 0;    // Click_Grid_CLI, Click_Grid_PRV

private:
    quint8 Permiso(quint8 clsPermisosDocumentos::*bandera) const;
    const BusquedaPartes* BusquedaDe(const QObject* campo) const;

    QString m_consultaInicial;
    QString m_consultaTodos;
    int m_dashboard = 0; // the dashboard's preset, run once the window is up
};
