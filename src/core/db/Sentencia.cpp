/*
 * Runs SQL through one ODBC statement handle and turns QVariants into parameters and result
 * columns back into QVariants. Correr screens the values and asks the connection's leave, then
 * CorrerUnaVez binds, executes and describes the columns; after that Siguiente fetches a row and
 * LeerValor fills `m_fila` with it. Preparar must come before Ejecutar, while EjecutarDirecto
 * needs no preparation. The handle and `m_parametros` go together: code that replaces the handle
 * must also clear the parameters, whose flags describe what the old handle had bound.
 */
#include "core/db/Sentencia.h"

#include <algorithm>

#include <QDate>
#include <QDateTime>
#include <QTime>

#include "core/db/ColumnaDesconocida.h"
#include "core/db/Conexion.h"
#include "core/db/Decimal.h"
#include "core/db/OdbcInterno.h"
#include "core/db/Secreto.h"
#include "core/db/TextoAlmacenable.h"

using namespace Qt::StringLiterals;

// One bound parameter. The driver keeps pointers into these buffers, so a binding is kept
// while the next value fits it: binding costs more than the rest of a run.
struct Sentencia::Parametro
{
    std::vector<char> datos; // texts, digits and bytes; its capacity is what is bound
    SQL_DATE_STRUCT fecha{};
    SQL_TIME_STRUCT hora{};
    SQL_TIMESTAMP_STRUCT fechaHora{};
    SQLBIGINT entero = 0;
    double real = 0;
    // Bound by address along with the value: the driver reads it at each execution, as a length in
    // bytes or as SQL_NULL_DATA.
    SQLLEN indicador = 0;

    // This flag and the three types below record the binding the driver holds; Enlazar compares
    // them with the next value to decide whether to bind again.
    bool enlazado = false;
    SQLSMALLINT tipoC = 0;
    SQLSMALLINT tipoSql = 0;
    SQLSMALLINT decimales = 0;
};

namespace {

SQLHSTMT Stmt(void* manejador)
{
    return static_cast<SQLHSTMT>(manejador);
}

// The C type a column is read as. Integers of every width share the 64-bit one, so LeerValor needs
// a single case for them; Describir changes it for an unsigned BIGINT.
SQLSMALLINT TipoC(SQLSMALLINT tipoSql)
{
    switch (tipoSql) {
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT:
    case SQL_BIT: return SQL_C_SBIGINT;
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE: return SQL_C_DOUBLE;
    case SQL_TYPE_DATE:
    case SQL_DATE: return SQL_C_TYPE_DATE;
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP: return SQL_C_TYPE_TIMESTAMP;
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY: return SQL_C_BINARY;
    default:
        // Texts, DECIMAL read as its digits and TIME as its text.
        return SQL_C_CHAR;
    }
}

// First size of `m_buffer`, in bytes. LeerValor enlarges the buffer for a longer value and it
// stays enlarged for later ones.
constexpr int largoInicial = 256;

const ErrorBd& SentenciaInvalida()
{
    static const ErrorBd error{u"HY000"_s, 0,
                               u"La sentencia ya no sirve: su conexión se cerró o se abrió de "
                               "nuevo."_s};
    return error;
}

} // namespace

// A failed Asignar leaves the object without a handle and the reason in `m_error`; `Valida` tells
// the two outcomes apart.
Sentencia::Sentencia(Conexion& conexion)
    : m_conexion(&conexion)
{
    conexion.Anotar(this);
    m_buffer.resize(largoInicial);
    Asignar();
}

// The handle may be gone already, through Invalidar or a failed Asignar, so each pointer is tested
// before use.
Sentencia::~Sentencia()
{
    if (m_stmt)
        SQLFreeHandle(SQL_HANDLE_STMT, Stmt(m_stmt));
    if (m_conexion)
        m_conexion->Quitar(this);
}

bool Sentencia::Asignar()
{
    if (!m_conexion || !m_conexion->Manejador()) {
        m_error = {u"08003"_s, 0, u"La conexión no está abierta."_s};
        if (m_conexion)
            m_conexion->RegistrarError(m_error);
        return false;
    }
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    if (!odbc::Exito(SQLAllocHandle(SQL_HANDLE_STMT, m_conexion->Manejador(), &stmt))) {
        // There is no statement handle to ask yet, so the diagnostic comes from the connection's
        // handle.
        m_error = odbc::LeerError(SQL_HANDLE_DBC, m_conexion->Manejador());
        m_conexion->RegistrarError(m_error);
        // The driver closed a link that broke: the connection is lost like any other.
        m_conexion->AnotarFallo(m_error);
        return false;
    }
    m_stmt = stmt;
    return true;
}

// The handle is freed before the parameters are cleared, because the driver holds pointers into
// them until then. With `m_stmt` null, later runs and fetches end in SinManejador.
void Sentencia::Invalidar()
{
    if (m_stmt)
        SQLFreeHandle(SQL_HANDLE_STMT, Stmt(m_stmt));
    m_stmt = nullptr;
    m_preparada = false;
    m_cursorAbierto = false;
    m_parametros.clear();
    m_columnas.clear();
    m_fila.clear();
    m_error = SentenciaInvalida();
}

bool Sentencia::SinManejador()
{
    // An error already noted is kept: after a failed Asignar or Preparar the caller still sees the
    // real cause, not the general message.
    if (!m_error.Hay())
        m_error = SentenciaInvalida();
    return false;
}

// True means failure, the reverse of `Exito`. SQL_NO_DATA counts as a failure here, so callers for
// whom it is a normal answer must test for it first.
bool Sentencia::Fallo(short resultado)
{
    if (odbc::Exito(resultado))
        return false;
    m_error = odbc::LeerError(SQL_HANDLE_STMT, m_stmt);
    return true;
}

bool Sentencia::Preparar(const QString& sql)
{
    if (!m_stmt)
        return SinManejador();
    // ODBC refuses to prepare on a statement whose cursor is still open.
    CerrarCursor();
    m_sql = sql;
    m_preparada = false;
    QByteArray texto = sql.toUtf8();
    if (Fallo(SQLPrepare(Stmt(m_stmt), reinterpret_cast<SQLCHAR*>(texto.data()),
                         SQLINTEGER(texto.size())))) {
        m_conexion->AnotarFallo(m_error);
        return false;
    }
    m_preparada = true;
    m_error.Limpiar();
    return true;
}

bool Sentencia::Ejecutar(const QVariantList& valores)
{
    if (!m_stmt || !m_preparada)
        return SinManejador();
    // A null text means the prepared one; Correr and CorrerUnaVez both tell the two kinds of run
    // apart by it.
    return Correr(nullptr, valores);
}

bool Sentencia::EjecutarDirecto(const QString& sql, const QVariantList& valores)
{
    if (!m_stmt)
        return SinManejador();
    return Correr(&sql, valores);
}

bool Sentencia::Almacenables(const QVariantList& valores, ErrorBd& error)
{
    for (qsizetype i = 0; i < valores.size(); ++i) {
        const QVariant& dado = valores[i];
        const QVariant valor =
            dado.typeId() == qMetaTypeId<Secreto>() ? dado.value<Secreto>().valor : dado;
        // Bytes go as they are; anything else that is not a number or a date is bound as its
        // text, and those have no such characters.
        if (valor.isNull() || valor.typeId() == QMetaType::QByteArray)
            continue;
        if (!TextoAlmacenable(valor.toString())) {
            // Positions count from 1, as ODBC numbers parameters: a refusal of the second value
            // reports 2.
            error = ErrorBd::TextoNoAlmacenableEn(int(i + 1));
            return false;
        }
    }
    return true;
}

// The common path of both public runs: refusals first, then one attempt, then at most one recovery
// with a new handle. A refusal returns before AnotarFallo, which is only told of failures of the
// run itself.
bool Sentencia::Correr(const QString* sql, const QVariantList& valores)
{
    // Such a text would be stored as "?" as if saved, and bound to a kept statement it has
    // brought the server down: nothing of the statement leaves here.
    if (!Almacenables(valores, m_error))
        return false;
    if (!m_conexion->Permitir(sql ? *sql : m_sql, m_error))
        return false;
    bool bien = CorrerUnaVez(sql, valores);
    // Old metadata matters only to a prepared run, where `sql` is null; a forgotten statement is
    // recovered from in both kinds.
    if (!bien && ((!sql && m_error.EsMetadatoViejo()) || m_error.EsSentenciaOlvidada())) {
        // The table changed shape since it was prepared, or the server forgot the statement
        // (the connector keeps its number even for a direct run). A new handle also takes the
        // connection's unread answer with the old one, so the link stays in step. A forgotten
        // statement may mean the server aborted the transaction: inside one, it is only made
        // again for the retry of the unit.
        const ErrorBd causa = m_error;
        // False only for a forgotten statement inside a transaction: running it again there could
        // apply this statement without the ones before it.
        const bool correr = !(causa.EsSentenciaOlvidada() && m_conexion->EnTransaccion());
        const bool preparada = m_preparada;
        SQLFreeHandle(SQL_HANDLE_STMT, Stmt(m_stmt));
        // Nulled before Asignar, which leaves it untouched on failure; otherwise the destructor
        // would free the same handle twice.
        m_stmt = nullptr;
        m_preparada = false;
        // The new handle has nothing bound. If the old flags stayed, Enlazar would take the
        // parameters as bound and skip them.
        m_parametros.clear();
        const QString texto = m_sql;
        // Each step runs only if the one before succeeded. With `correr` false the handle and the
        // preparation are renewed but `bien` ends false, and the original cause is put back below,
        // since a successful Preparar clears `m_error`.
        bien = Asignar() && (!preparada || Preparar(texto)) && correr && CorrerUnaVez(sql, valores);
        if (!bien && !correr)
            m_error = causa;
    }
    if (!bien)
        m_conexion->AnotarFallo(m_error);
    return bien;
}

// One attempt, without the screening and recovery that Correr adds. CorrerLote calls it directly
// and so gets neither.
bool Sentencia::CorrerUnaVez(const QString* sql, const QVariantList& valores)
{
    if (!m_stmt)
        return SinManejador();
    // Rows left unread from the previous run would make this execution fail with an invalid cursor
    // state.
    CerrarCursor();
    if (!Enlazar(valores))
        return false;
    if (!sql)
        return DespuesDeEjecutar(SQLExecute(Stmt(m_stmt)));
    QByteArray texto = sql->toUtf8();
    return DespuesDeEjecutar(SQLExecDirect(Stmt(m_stmt), reinterpret_cast<SQLCHAR*>(texto.data()),
                                           SQLINTEGER(texto.size())));
}

// The first statement is answered by the execution and each later one by SQLMoreResults. If the
// second of three fails, the loop is at `siguiente` = 1 and that goes to `fallida`, which is left
// alone on success. `m_filasAfectadas` keeps the count of the first statement.
bool Sentencia::CorrerLote(const QString& sql, int* fallida)
{
    if (!CorrerUnaVez(&sql, {})) {
        *fallida = 0;
        return false;
    }
    // Closing the cursor would drop the answers still unread: no statement here gives rows.
    for (int siguiente = 1;; ++siguiente) {
        const SQLRETURN r = SQLMoreResults(Stmt(m_stmt));
        if (r == SQL_NO_DATA)
            return true;
        if (Fallo(r)) {
            *fallida = siguiente;
            return false;
        }
    }
}

// Copies each value into its Parametro and calls SQLBindParameter only if the binding in place
// does not suit it. Fixed-size values go in members of their own; texts, digits and bytes share
// `datos`.
bool Sentencia::Enlazar(const QVariantList& valores)
{
    if (m_parametros.size() != std::size_t(valores.size())) {
        // The driver must forget the old addresses before `assign` replaces the elements they
        // point into.
        SQLFreeStmt(Stmt(m_stmt), SQL_RESET_PARAMS);
        // Sized once per count: the driver points into these elements.
        m_parametros.assign(valores.size(), Parametro());
    }
    for (qsizetype i = 0; i < valores.size(); ++i) {
        const QVariant& dado = valores[i];
        const QVariant valor =
            dado.typeId() == qMetaTypeId<Secreto>() ? dado.value<Secreto>().valor : dado;
        Parametro& p = m_parametros[i];
        SQLSMALLINT tipoC = SQL_C_CHAR;
        SQLSMALLINT tipoSql = SQL_VARCHAR;
        SQLULEN tamano = 0;
        SQLSMALLINT decimales = 0;
        SQLPOINTER dato = nullptr;
        QByteArray bytes;
        bool variable = false;

        const int tipo = valor.typeId();
        // Only a value-less QVariant is NULL; an empty or null QString is an empty text.
        // An invalid date or time is no value: NULL, never '0000-00-00'.
        const bool nulo = !valor.isValid() || valor.isNull()
            || (tipo == QMetaType::QDate && !valor.toDate().isValid())
            || (tipo == QMetaType::QTime && !valor.toTime().isValid())
            || (tipo == QMetaType::QDateTime && !valor.toDateTime().isValid());
        if (nulo) {
            // For a parameter already bound, the indicator alone turns it into NULL. One not yet
            // bound goes on as an empty VARCHAR, because ODBC needs every marker bound.
            p.indicador = SQL_NULL_DATA;
            if (p.enlazado)
                continue; // any binding carries a NULL
            variable = true;
        } else if (tipo == QMetaType::Int || tipo == QMetaType::LongLong || tipo == QMetaType::UInt
                   || tipo == QMetaType::Short || tipo == QMetaType::UShort
                   || tipo == QMetaType::UChar || tipo == QMetaType::SChar
                   || tipo == QMetaType::Char || tipo == QMetaType::Bool
                   || tipo == QMetaType::Long) {
            p.entero = valor.toLongLong();
            p.indicador = sizeof p.entero;
            tipoC = SQL_C_SBIGINT;
            tipoSql = SQL_BIGINT;
            dato = &p.entero;
            tamano = 19;
        } else if (tipo == QMetaType::Double || tipo == QMetaType::Float) {
            p.real = valor.toDouble();
            p.indicador = sizeof p.real;
            tipoC = SQL_C_DOUBLE;
            tipoSql = SQL_DOUBLE;
            dato = &p.real;
            tamano = 15;
        } else if (tipo == QMetaType::QDate) {
            const QDate f = valor.toDate();
            p.fecha = {SQLSMALLINT(f.year()), SQLUSMALLINT(f.month()), SQLUSMALLINT(f.day())};
            p.indicador = sizeof p.fecha;
            tipoC = SQL_C_TYPE_DATE;
            tipoSql = SQL_TYPE_DATE;
            dato = &p.fecha;
            tamano = 10;
        } else if (tipo == QMetaType::QTime) {
            const QTime h = valor.toTime();
            p.hora = {SQLUSMALLINT(h.hour()), SQLUSMALLINT(h.minute()), SQLUSMALLINT(h.second())};
            p.indicador = sizeof p.hora;
            tipoC = SQL_C_TYPE_TIME;
            tipoSql = SQL_TYPE_TIME;
            dato = &p.hora;
            tamano = 8;
        } else if (tipo == QMetaType::QDateTime) {
            const QDateTime fh = valor.toDateTime();
            const QDate f = fh.date();
            const QTime h = fh.time();
            p.fechaHora = {SQLSMALLINT(f.year()),          SQLUSMALLINT(f.month()),
                           SQLUSMALLINT(f.day()),          SQLUSMALLINT(h.hour()),
                           SQLUSMALLINT(h.minute()),       SQLUSMALLINT(h.second()),
                           SQLUINTEGER(h.msec()) * 1000000};
            p.indicador = sizeof p.fechaHora;
            tipoC = SQL_C_TYPE_TIMESTAMP;
            tipoSql = SQL_TYPE_TIMESTAMP;
            dato = &p.fechaHora;
            // Length of "yyyy-mm-dd hh:mm:ss.fff": 19 characters, the point and three decimals.
            tamano = 23;
            decimales = 3;
        } else if (tipo == QMetaType::ULongLong || tipo == QMetaType::ULong) {
            // Sent as digits because the upper half of the unsigned range does not fit the signed
            // `entero`.
            bytes = QByteArray::number(valor.toULongLong());
            tipoSql = SQL_DECIMAL;
            variable = true;
        } else if (tipo == qMetaTypeId<Decimal>()) {
            const Decimal decimal = valor.value<Decimal>();
            if (!decimal.Valido()) {
                m_error = {u"22018"_s, 0,
                           u"El valor %1 no es un número decimal."_s.arg(decimal.digitos)};
                return false;
            }
            bytes = decimal.digitos.toLatin1();
            tipoSql = SQL_DECIMAL;
            const qsizetype punto = bytes.indexOf('.');
            // Digits after the point: "12.50" has its point at 2 and 5 characters, so 5 - 2 - 1 =
            // 2; "7" has no point and gives 0. A different scale forces a new binding.
            decimales = SQLSMALLINT(punto < 0 ? 0 : bytes.size() - punto - 1);
            variable = true;
        } else if (tipo == QMetaType::QByteArray) {
            bytes = valor.toByteArray();
            tipoC = SQL_C_BINARY;
            tipoSql = SQL_LONGVARBINARY;
            variable = true;
        } else {
            bytes = valor.toString().toUtf8();
            // Measured in UTF-8 bytes, not characters. Crossing the limit in either direction
            // changes the type and so binds again.
            if (bytes.size() > 4000)
                tipoSql = SQL_LONGVARCHAR;
            variable = true;
        }

        SQLLEN capacidad = 0;
        if (variable) {
            // At least one byte, so that an empty text still has a real buffer address to bind.
            const std::size_t necesario = std::max<std::size_t>(1, std::size_t(bytes.size()));
            // Decided before the buffer is replaced just below, while its capacity is still that
            // of the bound one. A first text of 3 bytes reserves 64; a next one of 50 reuses the
            // binding, and one of 100 needs a new buffer and a new binding.
            const bool reenlazar = !p.enlazado || p.tipoC != tipoC || p.tipoSql != tipoSql
                || p.decimales != decimales || p.datos.capacity() < necesario;
            if (p.datos.capacity() < necesario) {
                p.datos = std::vector<char>();
                p.datos.reserve(std::max<std::size_t>(necesario, 64));
            }
            p.datos.assign(bytes.cbegin(), bytes.cend()); // within capacity: no reallocation
            // A NULL keeps the SQL_NULL_DATA set above; a length here would turn it into an empty
            // text.
            if (!nulo)
                p.indicador = SQLLEN(bytes.size());
            if (!reenlazar)
                continue;
            dato = p.datos.data();
            capacidad = SQLLEN(p.datos.capacity());
            // The capacity is declared rather than the present length, so a longer value that
            // still fits needs no new binding.
            tamano = SQLULEN(p.datos.capacity());
        } else if (p.enlazado && p.tipoC == tipoC && p.tipoSql == tipoSql
                   && p.decimales == decimales) {
            // The new value is already in the member the driver points to, and that address has
            // not moved.
            continue;
        }

        if (Fallo(SQLBindParameter(Stmt(m_stmt), SQLUSMALLINT(i + 1), SQL_PARAM_INPUT, tipoC,
                                   tipoSql, tamano, decimales, dato, capacidad, &p.indicador)))
            return false;
        // Noted only once the driver has accepted the binding, so a failed one is tried again next
        // time.
        p.enlazado = true;
        p.tipoC = tipoC;
        p.tipoSql = tipoSql;
        p.decimales = decimales;
    }
    return true;
}

bool Sentencia::DespuesDeEjecutar(short resultado)
{
    // Results of the previous run go first, so a failed run leaves no old columns or row behind.
    m_filasAfectadas = 0;
    m_columnas.clear();
    m_fila.clear();
    // A searched UPDATE or DELETE that touches no row answers SQL_NO_DATA: not a failure.
    if (resultado != SQL_NO_DATA && Fallo(resultado))
        return false;
    m_error.Limpiar();
    SQLLEN filas = 0;
    // A driver that cannot give the count does not fail the run; the count stays 0.
    if (odbc::Exito(SQLRowCount(Stmt(m_stmt), &filas)))
        m_filasAfectadas = filas;
    return Describir();
}

bool Sentencia::Describir()
{
    SQLSMALLINT numero = 0;
    if (Fallo(SQLNumResultCols(Stmt(m_stmt), &numero)))
        return false;
    m_columnas.reserve(numero);
    // Runs parallel to `m_columnas`: LeerValor looks up both by the same index.
    m_tiposC.assign(numero, SQL_C_CHAR);
    for (SQLSMALLINT i = 0; i < numero; ++i) {
        SQLCHAR nombre[256] = {};
        SQLSMALLINT largoNombre = 0;
        SQLSMALLINT tipo = 0;
        SQLULEN tamano = 0;
        SQLSMALLINT decimales = 0;
        SQLSMALLINT nulo = SQL_NULLABLE_UNKNOWN;
        if (Fallo(SQLDescribeCol(Stmt(m_stmt), SQLUSMALLINT(i + 1), nombre, sizeof nombre,
                                 &largoNombre, &tipo, &tamano, &decimales, &nulo)))
            return false;
        Columna columna;
        // The driver reports the full length even when it cuts the name: for 300 bytes only the
        // 255 that fit are read.
        columna.nombre = QString::fromUtf8(reinterpret_cast<const char*>(nombre),
                                           qMin<int>(largoNombre, int(sizeof nombre) - 1));
        columna.tipoSql = tipo;
        columna.tamano = tamano;
        columna.decimales = decimales;
        // A column whose nullability the driver does not know counts as accepting NULL.
        columna.admiteNulo = nulo != SQL_NO_NULLS;
        m_columnas.append(columna);
        m_tiposC[i] = TipoC(tipo);
        if (tipo == SQL_BIGINT) {
            // BIGINT UNSIGNED beyond the signed range would read negative.
            SQLLEN sinSigno = SQL_FALSE;
            if (odbc::Exito(SQLColAttribute(Stmt(m_stmt), SQLUSMALLINT(i + 1), SQL_DESC_UNSIGNED,
                                            nullptr, 0, nullptr, &sinSigno))
                && sinSigno == SQL_TRUE)
                m_tiposC[i] = SQL_C_UBIGINT;
        }
    }
    // A statement without result columns, such as an UPDATE, opens no cursor, and Siguiente then
    // returns false without calling the driver.
    m_cursorAbierto = numero > 0;
    m_fila.resize(numero);
    return true;
}

int Sentencia::IndiceColumna(const QString& nombre) const
{
    // When two columns share a name, as in a join, the first one wins; the other can be reached
    // only by index.
    for (int i = 0; i < m_columnas.size(); ++i)
        if (m_columnas[i].nombre.compare(nombre, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool Sentencia::Siguiente()
{
    if (!m_stmt)
        return SinManejador();
    if (!m_cursorAbierto)
        return false;
    const SQLRETURN r = SQLFetch(Stmt(m_stmt));
    if (r == SQL_NO_DATA) {
        // Past the last row the values become NULL but keep their number, so indexes stay within
        // range.
        m_fila.fill(QVariant());
        return false;
    }
    if (Fallo(r)) {
        m_conexion->AnotarFallo(m_error);
        return false;
    }
    // Columns are read from left to right, once each: many ODBC drivers allow SQLGetData only in
    // that order.
    for (int i = 0; i < m_columnas.size(); ++i)
        if (!LeerValor(i, m_fila[i])) {
            m_conexion->AnotarFallo(m_error);
            return false;
        }
    return true;
}

bool Sentencia::LeerValor(int indice, QVariant& valor)
{
    const SQLUSMALLINT columna = SQLUSMALLINT(indice + 1);
    const SQLSMALLINT tipoC = m_tiposC[indice];
    SQLLEN indicador = 0;

    switch (tipoC) {
    case SQL_C_SBIGINT: {
        SQLBIGINT n = 0;
        if (Fallo(SQLGetData(Stmt(m_stmt), columna, tipoC, &n, sizeof n, &indicador)))
            return false;
        // The indicator is what tells a NULL from a real 0, since `n` starts at 0.
        valor = indicador == SQL_NULL_DATA ? QVariant() : QVariant(qlonglong(n));
        return true;
    }
    case SQL_C_UBIGINT: {
        SQLUBIGINT n = 0;
        if (Fallo(SQLGetData(Stmt(m_stmt), columna, tipoC, &n, sizeof n, &indicador)))
            return false;
        valor = indicador == SQL_NULL_DATA ? QVariant() : QVariant(qulonglong(n));
        return true;
    }
    case SQL_C_DOUBLE: {
        double d = 0;
        if (Fallo(SQLGetData(Stmt(m_stmt), columna, tipoC, &d, sizeof d, &indicador)))
            return false;
        valor = indicador == SQL_NULL_DATA ? QVariant() : QVariant(d);
        return true;
    }
    case SQL_C_TYPE_DATE: {
        SQL_DATE_STRUCT f{};
        if (Fallo(SQLGetData(Stmt(m_stmt), columna, tipoC, &f, sizeof f, &indicador)))
            return false;
        // This connector hands a zero date ('0000-00-00') over as NULL.
        valor = indicador == SQL_NULL_DATA ? QVariant() : QVariant(QDate(f.year, f.month, f.day));
        return true;
    }
    case SQL_C_TYPE_TIMESTAMP: {
        SQL_TIMESTAMP_STRUCT t{};
        if (Fallo(SQLGetData(Stmt(m_stmt), columna, tipoC, &t, sizeof t, &indicador)))
            return false;
        // The fraction comes in nanoseconds, so 250000000 / 1000000 gives back 250 ms.
        if (indicador == SQL_NULL_DATA)
            valor = QVariant();
        else
            valor = QDateTime(QDate(t.year, t.month, t.day),
                              QTime(t.hour, t.minute, t.second, int(t.fraction / 1000000)));
        return true;
    }
    default: break;
    }

    // Text and binary: read in pieces until the driver has nothing more.
    const bool binario = tipoC == SQL_C_BINARY;
    // The driver ends every piece of text with a zero byte, which takes room in the buffer but is
    // not part of the value; binary pieces have none.
    const qsizetype terminador = binario ? 0 : 1;
    qsizetype leidos = 0;
    for (;;) {
        const qsizetype libre = m_buffer.size() - leidos;
        const SQLRETURN r = SQLGetData(Stmt(m_stmt), columna, tipoC, m_buffer.data() + leidos,
                                       SQLLEN(libre), &indicador);
        if (r == SQL_NO_DATA)
            break;
        if (Fallo(r))
            return false;
        if (indicador == SQL_NULL_DATA) {
            valor = QVariant();
            return true;
        }
        const qsizetype escritos = libre - terminador;
        // The whole remainder fitted, so this was the last piece.
        if (indicador != SQL_NO_TOTAL && indicador <= escritos) {
            leidos += indicador;
            break;
        }
        // Cut short: the indicator holds what was left before this piece.
        leidos += escritos;
        // With 256 bytes of buffer and a text of 600, the first call gives 255 and an indicator of
        // 600: 345 are left, the buffer grows to 255 + 345 + 1 = 601 and the second call completes
        // it. When the driver cannot tell the total, room for another whole buffer is added and
        // the loop goes on.
        const qsizetype restantes =
            indicador == SQL_NO_TOTAL ? m_buffer.size() : qsizetype(indicador) - escritos;
        m_buffer.resize(leidos + restantes + terminador);
    }
    const int tipoSql = m_columnas[indice].tipoSql;
    // Each branch copies out of `m_buffer`, which the next column overwrites.
    if (binario)
        valor = QByteArray(m_buffer.constData(), leidos);
    else if (tipoSql == SQL_DECIMAL || tipoSql == SQL_NUMERIC)
        valor = Decimal::Variante(QString::fromLatin1(m_buffer.constData(), leidos));
    else
        valor = QString::fromUtf8(m_buffer.constData(), leidos);
    return true;
}

// The reference points into the current row, so the next Siguiente or run changes or ends it. An
// index out of range gives a NULL.
const QVariant& Sentencia::Valor(int indice) const
{
    static const QVariant nada;
    if (indice < 0 || indice >= m_fila.size())
        return nada;
    return m_fila[indice];
}

QVariant Sentencia::Valor(const QString& nombre) const
{
    const int indice = IndiceColumna(nombre);
    if (indice < 0) {
        ColumnaDesconocida(nombre);
        return {};
    }
    return m_fila[indice];
}

void Sentencia::CerrarCursor()
{
    // SQL_CLOSE drops the unread rows but keeps the preparation and the bound parameters, so a
    // prepared statement can run again at once.
    if (m_stmt && m_cursorAbierto)
        SQLFreeStmt(Stmt(m_stmt), SQL_CLOSE);
    m_cursorAbierto = false;
}
