#include "core/db/Conexion.h"

#include "core/db/OdbcInterno.h"
#include "core/db/Sentencia.h"

using namespace Qt::StringLiterals;

namespace odbc {

SQLHENV Entorno()
{
    static const SQLHENV entorno = [] {
        SQLHENV env = SQL_NULL_HENV;
        SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
        SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        return env;
    }();
    return entorno;
}

ErrorBd LeerError(SQLSMALLINT tipo, SQLHANDLE manejador)
{
    ErrorBd error;
    SQLCHAR estado[6] = {};
    SQLINTEGER nativo = 0;
    SQLCHAR mensaje[SQL_MAX_MESSAGE_LENGTH * 4] = {};
    SQLSMALLINT largo = 0;
    if (manejador
        && Exito(SQLGetDiagRec(tipo, manejador, 1, estado, &nativo, mensaje,
                               SQLSMALLINT(sizeof mensaje), &largo))) {
        error.EstadoSql = QString::fromLatin1(reinterpret_cast<const char*>(estado), 5);
        error.CodigoNativo = int(nativo);
        error.Mensaje = QString::fromUtf8(reinterpret_cast<const char*>(mensaje),
                                          qMin<int>(largo, int(sizeof mensaje) - 1));
    } else {
        error.EstadoSql = u"HY000"_s;
        error.Mensaje = u"Error de ODBC sin diagnóstico"_s;
    }
    return error;
}

} // namespace odbc

namespace {

SQLHDBC Dbc(void* manejador)
{
    return static_cast<SQLHDBC>(manejador);
}

// The character set travels in the string given to the driver, not in the stored one, so
// the narrow calls exchange UTF-8 whatever the caller's string says.
QString CadenaParaDriver(const QString& cadena)
{
    if (cadena.contains(u"charset="_s, Qt::CaseInsensitive))
        return cadena;
    QString resultado = cadena;
    if (!resultado.isEmpty() && !resultado.endsWith(u';'))
        resultado += u';';
    return resultado + u"charset=utf8mb4"_s;
}

} // namespace

Conexion::Conexion() = default;

Conexion::~Conexion()
{
    Cerrar();
}

bool Conexion::Abrir(const QString& cadena)
{
    Cerrar();
    m_error.Limpiar();
    m_cadena = cadena;

    SQLHDBC dbc = SQL_NULL_HDBC;
    if (!odbc::Exito(SQLAllocHandle(SQL_HANDLE_DBC, odbc::Entorno(), &dbc))) {
        m_error = odbc::LeerError(SQL_HANDLE_ENV, odbc::Entorno());
        return false;
    }
    SQLSetConnectAttr(dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(10), 0);

    QByteArray texto = CadenaParaDriver(cadena).toUtf8();
    SQLSMALLINT largo = 0;
    const SQLRETURN r = SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(texto.data()),
                                         SQLSMALLINT(texto.size()), nullptr, 0, &largo,
                                         SQL_DRIVER_NOPROMPT);
    if (!odbc::Exito(r)) {
        m_error = odbc::LeerError(SQL_HANDLE_DBC, dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        return false;
    }
    m_dbc = dbc;

    // utf8mb4 came with the connection string: this connector refuses SET NAMES.
    if (!Ejecutar(u"SET SESSION sql_mode='NO_ENGINE_SUBSTITUTION'"_s)) {
        const ErrorBd error = m_error;
        Cerrar();
        m_error = error;
        return false;
    }
    return true;
}

void Conexion::Cerrar()
{
    m_guardadas.clear();
    if (!m_dbc)
        return;
    if (m_enTransaccion)
        FinalizarTransaccion(false);
    SQLDisconnect(Dbc(m_dbc));
    SQLFreeHandle(SQL_HANDLE_DBC, Dbc(m_dbc));
    m_dbc = nullptr;
    m_enTransaccion = false;
}

bool Conexion::Ejecutar(const QString& sql, const QVariantList& valores)
{
    m_filasAfectadas = 0;
    std::unique_ptr<Sentencia> propia;
    Sentencia* sentencia = Correr(sql, valores, propia);
    if (!sentencia)
        return false;
    m_filasAfectadas = sentencia->FilasAfectadas();
    sentencia->CerrarCursor();
    return true;
}

Sentencia* Conexion::Correr(const QString& sql, const QVariantList& valores,
                            std::unique_ptr<Sentencia>& propia)
{
    Sentencia* sentencia = nullptr;
    bool bien = false;
    if (valores.isEmpty()) {
        propia = std::make_unique<Sentencia>(*this);
        sentencia = propia.get();
        bien = sentencia->Valida() && sentencia->EjecutarDirecto(sql);
    } else {
        sentencia = SentenciaGuardada(sql);
        bien = sentencia && sentencia->Ejecutar(valores);
    }
    if (!bien) {
        // A statement that could not even be made left its error here already.
        if (sentencia && sentencia->Valida())
            m_error = sentencia->UltimoError();
        return nullptr;
    }
    m_error.Limpiar();
    return sentencia;
}

Sentencia* Conexion::SentenciaGuardada(const QString& sql)
{
    // Statements with values repeat (the audit row, a line per product): preparing once
    // saves the driver parsing the text on every run.
    constexpr std::size_t maximo = 32;
    for (auto it = m_guardadas.begin(); it != m_guardadas.end(); ++it)
        if (it->first == sql) {
            m_guardadas.splice(m_guardadas.begin(), m_guardadas, it);
            return m_guardadas.front().second.get();
        }
    auto sentencia = std::make_unique<Sentencia>(*this);
    if (!sentencia->Valida())
        return nullptr;
    if (!sentencia->Preparar(sql)) {
        m_error = sentencia->UltimoError();
        return nullptr;
    }
    m_guardadas.emplace_front(sql, std::move(sentencia));
    if (m_guardadas.size() > maximo)
        m_guardadas.pop_back();
    return m_guardadas.front().second.get();
}

std::unique_ptr<Sentencia> Conexion::Consultar(const QString& sql, const QVariantList& valores)
{
    auto sentencia = std::make_unique<Sentencia>(*this);
    if (!sentencia->Valida())
        return nullptr;
    if (!sentencia->EjecutarDirecto(sql, valores)) {
        m_error = sentencia->UltimoError();
        return nullptr;
    }
    m_error.Limpiar();
    return sentencia;
}

std::unique_ptr<Sentencia> Conexion::Preparar(const QString& sql)
{
    auto sentencia = std::make_unique<Sentencia>(*this);
    if (!sentencia->Valida())
        return nullptr;
    if (!sentencia->Preparar(sql)) {
        m_error = sentencia->UltimoError();
        return nullptr;
    }
    return sentencia;
}

QVariant Conexion::ValorEscalar(const QString& sql, const QVariantList& valores)
{
    const auto sentencia = Consultar(sql, valores);
    if (!sentencia || sentencia->NumeroColumnas() == 0 || !sentencia->Siguiente())
        return {};
    return sentencia->Valor(0);
}

qint64 Conexion::UltimoId()
{
    return ValorEscalar(u"SELECT LAST_INSERT_ID()"_s).toLongLong();
}

bool Conexion::Autocommit(bool activo)
{
    if (!m_dbc) {
        m_error = {u"08003"_s, 0, u"La conexión no está abierta."_s};
        return false;
    }
    const auto valor = activo ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF;
    if (!odbc::Exito(SQLSetConnectAttr(Dbc(m_dbc), SQL_ATTR_AUTOCOMMIT,
                                       reinterpret_cast<SQLPOINTER>(valor), 0))) {
        m_error = odbc::LeerError(SQL_HANDLE_DBC, m_dbc);
        return false;
    }
    return true;
}

bool Conexion::IniciarTransaccion()
{
    if (m_enTransaccion || !Autocommit(false))
        return false;
    m_enTransaccion = true;
    return true;
}

bool Conexion::Confirmar()
{
    return FinalizarTransaccion(true);
}

bool Conexion::Deshacer()
{
    return FinalizarTransaccion(false);
}

bool Conexion::FinalizarTransaccion(bool confirmar)
{
    if (!m_enTransaccion || !m_dbc)
        return false;
    m_enTransaccion = false;
    const SQLRETURN r = SQLEndTran(SQL_HANDLE_DBC, Dbc(m_dbc), confirmar ? SQL_COMMIT : SQL_ROLLBACK);
    bool bien = odbc::Exito(r);
    if (!bien)
        m_error = odbc::LeerError(SQL_HANDLE_DBC, m_dbc);
    // Back to one transaction per statement even when the end failed.
    if (!Autocommit(true))
        bien = false;
    return bien;
}
