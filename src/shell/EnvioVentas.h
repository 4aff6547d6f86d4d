#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include "core/db/ConjuntoDatos.h"
#include "core/db/ErrorBd.h"

class Conexion;

/// A sale note chosen for the plant.
struct VentaParaPlanta
{
    qlonglong numero = 0; // `No_Documento`
    QString folio;        // `Folio_Documento`
};

/// Sends the branch's chosen sale notes to the plant's database: one `distribucion` row per
/// sale and one `distribucionproducto` row per line, copying first the products, customers
/// and payment conditions the plant lacks, then marks the sales as sent in the branch.
/// It shows nothing: the command asks and tells.
class EnvioVentas
{
public:
    /// `local` is the station's database, `planta` the plant's, both open.
    EnvioVentas(Conexion& local, Conexion& planta);

    /// Reads the sales of the list table `lista` (a name already checked as the station's own),
    /// their headers and their lines. False when the reading failed (`Error`); true with no
    /// sales when the list holds none.
    bool Leer(const QString& lista);
    const QList<VentaParaPlanta>& Ventas() const { return m_ventas; }

    /// The plant's part of the send, as one unit of work on `planta`: per sale its customer
    /// (and the customer's condition), its header and, tied to the header's own
    /// `Folio_Distribucion`, its lines with their products; last the folio of the send, written
    /// into every header. Runs again from the start after a retry. False when a statement
    /// failed (`Error`).
    bool EscribirEnPlanta();

    /// The branch's part, as one unit of work on `local`, after the plant's commit: each sale
    /// read is marked "Enviado " with the server's date and time before its observations.
    bool MarcarEnviadas();

    /// The folio of the send the last `EscribirEnPlanta` took.
    qlonglong FolioRequisicion() const { return m_folio; }
    /// Why the last step failed.
    const ErrorBd& Error() const { return m_error; }

private:
    struct Linea
    {
        qlonglong venta = 0;
        QString producto;
    };

    bool Fallo(const ErrorBd& error);
    bool Fallo(const QString& mensaje);
    /// The plant's columns of `tabla`, read once per run.
    const ConjuntoDatos* Columnas(const QString& tabla);
    /// Copies row 1 of `origen` into the plant's `tabla`; `prefijo` goes before the pairs
    /// with its `valores`. Nothing when no column matched.
    bool Copiar(const QString& tabla, const ConjuntoDatos& origen, qsizetype fila,
                const QString& prefijo = {}, const QVariantList& valores = {});
    /// Copies the local rows of `consulta` (one key bound) into the plant's `tabla`.
    bool CopiarLocal(const QString& tabla, const QString& consulta, const QString& clave);
    bool AsegurarCliente(const QString& codigo);
    bool AsegurarProducto(const QString& codigo);

    Conexion& m_local;
    Conexion& m_planta;
    QList<VentaParaPlanta> m_ventas;
    ConjuntoDatos m_encabezados; // the header rows, one per sale, in `m_ventas`' order
    ConjuntoDatos m_lineas;      // the line rows, by sale
    QList<Linea> m_deLinea;      // sale and product of each row of `m_lineas`
    QHash<QString, ConjuntoDatos> m_columnas;
    QSet<QString> m_productosVistos;
    QSet<QString> m_clientesVistos;
    qlonglong m_folio = 0;
    ErrorBd m_error;
};
