#pragma once

#include <optional>

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

class Conexion;

/// The parts of a pick-list query: condition (without WHERE), its values, order and limit.
struct ConsultaEmpresas
{
    QString condicion;
    QVariantList valores;
    QString orden;
    std::optional<int> limite;
};

/// The header data of one party, as `cliente` or `proveedor` holds them.
struct DatosEmpresa
{
    QString codigo;
    QString nombre;
    QString calle;
    QString telefono;
    QString cp;
    QString ciudad;
    QString estado;
    QString rfc;
    QString formaPago;
    QString numeroCuenta;
    QString vendedor;
    QString ruta;
    QString condicion;
    QString regIeps;
};

/// A condition of `condpago`.
struct CondicionPago
{
    double descuento = 0;
    int precioVenta = 0;
};

/// A pending document offered when a party is chosen.
struct OfertaPendiente
{
    QString pregunta;
    QString noDocumento;
    QString folio;
    QString control;
    QString tipoOrigen;
    QString tablaOrigen;
    /// True: the offered document is opened as the saved one (updated when saved); false: it
    /// becomes the source of the new document.
    bool abrirGuardado = false;
};

/// The rows of the pick list: `Codigo`, `Telefono`, `Condicion`, `Precio`, `NombreEmpresa`,
/// `Domicilio`, `RegIeps`.
class ModeloEmpresas : public QAbstractTableModel
{
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    static constexpr int columnas = 7;
    static const QStringList& Nombres();

    /// The query that gave the rows, run again by a refresh.
    ConsultaEmpresas consulta;

    void Poner(QList<QVariantList> filas);
    QString Valor(int fila, int columna) const;

    int rowCount(const QModelIndex& padre = {}) const override;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& indice, int rol = Qt::DisplayRole) const override;
    QVariant headerData(int seccion, Qt::Orientation orientacion,
                        int rol = Qt::DisplayRole) const override;

private:
    QList<QVariantList> m_filas;
};

/// What the document window reads to choose its party (`cliente` or `proveedor`), its
/// payment condition and the pending documents of that party.
class BusquedaEmpresas
{
public:
    BusquedaEmpresas(Conexion& conexion, const QString& tablaEmpresa);

    /// The party whose code is `texto`, in name order.
    ConsultaEmpresas PorCodigo(const QString& texto) const;
    /// The name search: every word of the trimmed text somewhere in the name, in name order;
    /// an empty text (untrimmed) gives the latest `filas` parties by code descending, every
    /// one without a limit.
    ConsultaEmpresas PorNombre(const QString& texto, std::optional<int> filas) const;

    /// The pick-list rows; nothing when the query failed.
    std::optional<QList<QVariantList>> Consultar(const ConsultaEmpresas& consulta);

    /// The party `codigo`; nothing when there is no such row or the query failed.
    std::optional<DatosEmpresa> Leer(const QString& codigo);

    /// The customer's picture (JPEG bytes); empty without one.
    QByteArray Foto(const QString& codigo);

    /// The document a party offers when chosen in a new document of type `tipo`.
    std::optional<OfertaPendiente> Pendiente(const QString& tipo, const QString& codigo,
                                             const QString& palabraEmpresa);

private:
    Conexion& m_conexion;
    bool m_cliente;
};

/// The number of parties an empty search lists: `dato` `FilasFiltroDocumentos` read as a whole
/// number; nothing (no limit) when the key is missing or holds anything else.
std::optional<int> FilasFiltroDocumentos();

/// Every `Codigo_cond` in the order the server gives them; nothing when the query failed.
std::optional<QStringList> ListarCodigosCondicion(Conexion& conexion);

/// The condition `codigo`; nothing without its row.
std::optional<CondicionPago> LeerCondicionPago(Conexion& conexion, const QString& codigo);
