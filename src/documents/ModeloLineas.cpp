/*
 * Shows the lines of a working set in an editable grid and writes each edit straight to
 * `documentoaux`. An edit passes through `Convertir`, then `Rechazo`, then an UPDATE by `Numero`,
 * and the set is read back before the outcome is signalled. The new row exists only as a flag and
 * a text, one place past the last row read. A model starts on set "0", so `Leer` has to bind a
 * real one before lines can appear.
 */
#include "documents/ModeloLineas.h"

#include <cmath>

#include <QDate>
#include <QLocale>

#include "core/db/Conexion.h"
#include "core/db/TextoAlmacenable.h"
#include "core/ejecutor/EjecutarConsulta.h"
#include "core/numeros/FormatoNumero.h"
#include "documents/ConjuntoLineas.h"

using namespace Qt::StringLiterals;

namespace {

// The order matters: `data` uses the same index for the query's row, so it must follow the lines
// query. `Numero` has to stay first, `Codigo` second and `FolioTabla` last, because other methods
// address them by position.
QStringList ColumnasDe(const QString& tipo)
{
    if (tipo == u"fechaentrega"_s)
        return {u"Numero"_s,   u"Codigo"_s,       u"Descripcion"_s,
                u"Cantidad"_s, u"FechaEntrega"_s, u"FolioTabla"_s};
    return {u"Numero"_s, u"Codigo"_s,    u"Descripcion"_s, u"Cantidad"_s,
            u"Precio"_s, u"Descuento"_s, u"Importe"_s,     u"FolioTabla"_s};
}

// Decides both how a typed text is parsed and which limit applies to it.
bool EsNumerica(const QString& columna)
{
    return columna == u"Cantidad"_s || columna == u"Precio"_s || columna == u"Descuento"_s;
}

// The working set's columns: decimal(15,6) amounts and a 70-character description, which
// the server would clamp or cut without a word.
constexpr double mayorCantidad = 999999999.999999;
// Compared with `QString::size()`, so it counts UTF-16 units: 70 fit and 71 are refused.
constexpr int largoDescripcion = 70;

/// Why the set cannot hold `valor` in `columna`; empty when it can.
QString Rechazo(const QString& columna, const QVariant& valor)
{
    if (EsNumerica(columna)) {
        // The limit holds for both signs: -1000000000 is refused just like 1000000000.
        if (std::abs(valor.toDouble()) > mayorCantidad)
            return NumeroFueraDeRango(columna, u"999999999.999999"_s);
        return {};
    }
    // Only texts are checked from here on; a converted date passes.
    if (valor.metaType().id() != QMetaType::QString)
        return {};
    const QString texto = valor.toString();
    if (!TextoAlmacenable(texto))
        return TextoNoAlmacenable(columna);
    if (columna == u"Descripcion"_s && texto.size() > largoDescripcion)
        return TextoMuyLargo(columna, largoDescripcion, int(texto.size()));
    return {};
}

/// The value as the column's type stores it; invalid when it is not one.
QVariant Convertir(const QString& columna, const QVariant& valor)
{
    const QString texto = valor.toString().trimmed();
    if (EsNumerica(columna)) {
        bool ok = false;
        // The user's locale has the first word and the C form is only a fallback. In a German
        // locale "1,5" gives 1.5 and "1.500" gives 1500, both at the first parse. An empty text
        // fails both and comes back invalid.
        double numero = QLocale().toDouble(texto, &ok);
        if (!ok)
            numero = QLocale::c().toDouble(texto, &ok);
        return ok ? QVariant(numero) : QVariant();
    }
    if (columna == u"FechaEntrega"_s) {
        if (valor.metaType().id() == QMetaType::QDate
            || valor.metaType().id() == QMetaType::QDateTime)
            return valor.toDate().isValid() ? QVariant(valor.toDate()) : QVariant();
        // Day before month: "03/04/2024" is 3 April. The second form takes days and months without
        // a leading zero.
        for (const QString& formato : {u"dd/MM/yyyy"_s, u"d/M/yyyy"_s, u"yyyy-MM-dd"_s}) {
            const QDate fecha = QDate::fromString(texto, formato);
            if (fecha.isValid())
                return fecha;
        }
        return {};
    }
    // Other columns keep the value untrimmed, as it was typed.
    return valor;
}

} // namespace

ModeloLineas::ModeloLineas(Conexion& conexion, const QString& tipo, QObject* padre)
    : QAbstractTableModel(padre)
    , m_conexion(conexion)
    , m_tipo(tipo)
    , m_folioTabla(u"0"_s)
    , m_columnas(ColumnasDe(tipo))
{ }

bool ModeloLineas::Leer(const QString& folioTabla)
{
    // The set stays bound even if the reading fails, so a later `Releer` tries the same one.
    m_folioTabla = folioTabla;
    return Releer();
}

bool ModeloLineas::Releer()
{
    m_filaNueva = false;
    m_codigoNuevo.clear();
    // Rows of number 0 belong to no set: a window without a set shows none of them.
    if (m_folioTabla.toLongLong() == 0) {
        beginResetModel();
        m_rs = ConjuntoDatos();
        endResetModel();
        return true;
    }
    beginResetModel();
    const bool ok = EjecutarConsulta(m_conexion, m_rs, ConjuntoLineas::ConsultaLineas(m_tipo),
                                     {m_folioTabla.toLongLong()});
    endResetModel();
    return ok;
}

// Writes only the code and the set's number, leaving the other columns to the table's defaults.
// The reading that follows also drops the new row the code was typed in. It runs after a failure
// too, and the result speaks for the INSERT alone.
bool ModeloLineas::InsertarFila(const QString& codigo)
{
    ConjuntoDatos rs;
    const bool ok = EjecutarConsulta(
        m_conexion, rs, u"INSERT INTO documentoaux (Codigo, FolioTabla) VALUES (?, ?)"_s,
        {codigo, m_folioTabla.toLongLong()});
    Releer();
    return ok;
}

bool ModeloLineas::BorrarFila(int fila)
{
    // The row is only a position, so the delete goes by `Numero`. The new row has none and is
    // refused here.
    const qint64 numero = NumeroDe(fila);
    if (numero == 0)
        return false;
    ConjuntoDatos rs;
    const bool ok =
        EjecutarConsulta(m_conexion, rs, u"DELETE FROM documentoaux WHERE Numero=?"_s, {numero});
    Releer();
    return ok;
}

void ModeloLineas::AbrirFilaNueva()
{
    if (m_filaNueva)
        return;
    // With 3 lines the new row takes index 3. The flag changes between the begin and end calls
    // because `rowCount` depends on it.
    beginInsertRows({}, Lineas(), Lineas());
    m_filaNueva = true;
    m_codigoNuevo.clear();
    endInsertRows();
}

void ModeloLineas::DescartarFilaNueva()
{
    if (!m_filaNueva)
        return;
    // The same index as in `AbrirFilaNueva`; nothing was stored, so the server is not involved.
    beginRemoveRows({}, Lineas(), Lineas());
    m_filaNueva = false;
    m_codigoNuevo.clear();
    endRemoveRows();
}

void ModeloLineas::Bloquear(int columna, bool bloqueada)
{
    if (columna < 0 || columna >= m_columnas.size() || Bloqueada(columna) == bloqueada)
        return;
    // The list may be shorter than the columns, and a missing entry reads as unlocked. Locking
    // column 4 with 2 entries present grows it to 5.
    while (m_bloqueadas.size() <= columna)
        m_bloqueadas.append(false);
    m_bloqueadas[columna] = bloqueada;
    // An empty model has no last row to build an index from.
    if (rowCount() > 0)
        emit dataChanged(index(0, columna), index(rowCount() - 1, columna));
}

void ModeloLineas::PonerDiseno(const QList<bool>& bloqueadas, const QStringList& formatos)
{
    // Replaces the whole list, including whatever `Bloquear` had set.
    m_bloqueadas = bloqueadas;
    m_formatos = formatos;
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

qint64 ModeloLineas::NumeroDe(int fila) const
{
    if (fila < 0 || fila >= m_rs.Filas().size())
        return 0;
    return m_rs.Filas().at(fila).value(0).toLongLong();
}

int ModeloLineas::rowCount(const QModelIndex& padre) const
{
    return padre.isValid() ? 0 : Lineas() + (m_filaNueva ? 1 : 0);
}

int ModeloLineas::columnCount(const QModelIndex& padre) const
{
    return padre.isValid() ? 0 : static_cast<int>(m_columnas.size());
}

QVariant ModeloLineas::data(const QModelIndex& indice, int rol) const
{
    if (!indice.isValid() || (rol != Qt::DisplayRole && rol != Qt::EditRole))
        return {};
    if (EsFilaNueva(indice.row()))
        return indice.column() == 1 ? QVariant(m_codigoNuevo) : QVariant();
    if (indice.row() >= m_rs.Filas().size())
        return {};
    const QVariant valor = m_rs.Filas().at(indice.row()).value(indice.column());
    const QString formato = m_formatos.value(indice.column());
    // The editor gets the raw value, so opening a cell does not replace the stored number with its
    // rounded display.
    if (rol != Qt::DisplayRole || formato.isEmpty() || valor.isNull())
        return valor;
    // "#,##0.00": the zeros after the point are the decimals.
    const qsizetype punto = formato.indexOf(u'.');
    // "#,##0.00" has 8 characters with the point at 5, so 8 - 5 - 1 = 2 decimals; "#,##0" has no
    // point and gives 0.
    const int decimales = punto < 0 ? 0 : static_cast<int>(formato.size() - punto - 1);
    return FormatoNumero(valor.toDouble(), decimales);
}

QVariant ModeloLineas::headerData(int seccion, Qt::Orientation orientacion, int rol) const
{
    if (orientacion == Qt::Horizontal && rol == Qt::DisplayRole && seccion >= 0
        && seccion < m_columnas.size())
        return m_columnas.at(seccion);
    return QAbstractTableModel::headerData(seccion, orientacion, rol);
}

bool ModeloLineas::setData(const QModelIndex& indice, const QVariant& valor, int rol)
{
    // The first and last columns tie the row to its line and its set, so they refuse edits
    // whatever the locks say.
    if (!indice.isValid() || rol != Qt::EditRole || indice.column() <= 0
        || indice.column() >= m_columnas.size() - 1 || m_bloqueadas.value(indice.column(), false))
        return false;
    if (EsFilaNueva(indice.row())) {
        // Only the code is typed there; the row is written when a product fills it.
        if (indice.column() != 1)
            return false;
        m_codigoNuevo = valor.toString();
        emit dataChanged(indice, indice);
        return true;
    }
    const qint64 numero = NumeroDe(indice.row());
    if (numero == 0)
        return false;
    const QString& columna = m_columnas.at(indice.column());
    // The server would store letters typed into a number as 0, silently.
    const QVariant convertido = Convertir(columna, valor);
    if (!convertido.isValid()) {
        emit ErrorDatos(indice.row(), indice.column(), valor.toString());
        return false;
    }
    // Has to follow the conversion: the range test needs the number, not the typed text.
    if (const QString rechazo = Rechazo(columna, convertido); !rechazo.isEmpty()) {
        emit ValorRechazado(rechazo);
        return false;
    }
    // The column name comes from the model's own list, never from the caller.
    const QString sql = u"UPDATE documentoaux SET "_s + columna + u"=? WHERE Numero=?"_s;
    ConjuntoDatos rs;
    const bool ok = EjecutarConsulta(m_conexion, rs, sql, {convertido, numero});
    // In place when the rows are the same ones: a reset now would tear down the cell editor
    // that is handing over this value.
    ConjuntoDatos leidas;
    // An equal row count is taken to mean the same rows. If it differs, or the reading fails,
    // `Releer` resets the model. This path also runs after a failed UPDATE, so the grid shows what
    // the server holds, and it leaves an open new row in place.
    if (EjecutarConsulta(m_conexion, leidas, ConjuntoLineas::ConsultaLineas(m_tipo),
                         {m_folioTabla.toLongLong()})
        && leidas.Filas().size() == m_rs.Filas().size()) {
        m_rs = std::move(leidas);
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    } else {
        Releer();
    }
    // Sent after the reading, so a receiver already finds the stored values in the model.
    emit CeldaEscrita(numero, indice.column(), ok);
    return ok;
}

Qt::ItemFlags ModeloLineas::flags(const QModelIndex& indice) const
{
    if (!indice.isValid())
        return Qt::NoItemFlags;
    if (m_bloqueadas.value(indice.column(), false)
        || (EsFilaNueva(indice.row()) && indice.column() != 1))
        return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}
