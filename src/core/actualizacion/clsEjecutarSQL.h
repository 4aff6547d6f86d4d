#pragma once

#include <functional>
#include <memory>

#include <QString>
#include <QVariantList>

#include "core/db/Conexion.h"
#include "core/db/ConjuntoDatos.h"
#include "core/ejecutor/PoliticaReintentos.h"

/// The schema upgrade's own executor: a connection of its own to the connection record in
/// use, the retry policy of `EjecutarConsulta` with one failure counter for all the
/// statements of a step, duplicate keys always silent, and no audit rows.
class clsEjecutarSQL
{
public:
    enum class Resultado
    {
        Ejecutado,
        Abandonado,  // given up: No to the question, or a duplicate key
        Desconocido, // sent, and the connection dropped before the answer: it may have run
        SinConexion, // the connection could not be opened again
    };

    /// Opens its connection to the current record, through the string the driver may get
    /// (`CadenaDriverDeConexion`).
    clsEjecutarSQL();
    /// Opens its connection from the strings `cadena` gives (tests, other records).
    explicit clsEjecutarSQL(std::function<QString()> cadena);

    /// False when the connection could not be opened (`UltimoError` says why).
    bool Conectado() const { return m_conexion && m_conexion->Abierta(); }
    const ErrorBd& UltimoError() const { return m_error; }
    Conexion& ConexionPropia() { return *m_conexion; }

    Resultado ComandoSQL(const QString& comando, const QVariantList& valores = {});

    /// Failures since the last question, across statements.
    int Fallas() const { return m_politica.Fallas(); }

private:
    bool Class_Initialize();

    std::function<QString()> m_cadena;
    std::unique_ptr<Conexion> m_conexion;
    ConjuntoDatos m_conjunto;
    PoliticaReintentos m_politica;
    ErrorBd m_error;
};
