/*
 * Runs statements through EjecutarConsulta against a database server and checks what they leave
 * behind: the result, the shared modModulo::RsConsulta, the dialogs shown and the rows in
 * registroactividad. The fixture prepares the tables over the connection from bd.ConexionPrueba(),
 * while the code under test works on modModulo::Conexion, so data can be inspected, or the link
 * killed, from the side. A DialogosGuionados has to be in place before the statement that may ask;
 * it hands out its answers in order and keeps what was shown. Intentos() measures by difference,
 * so a test calls it once just before the part it wants to count.
 */
#include <gtest/gtest.h>

#include "core/db/EjecutarEnTransaccion.h"
#include "core/db/Secreto.h"
#include "core/db/Sentencia.h"
#include "core/ejecutor/EjecutarConsulta.h"
#include "core/ejecutor/PoliticaReintentos.h"
#include "core/modModulo.h"
#include "support/Ayudas.h"
#include "support/BaseDePrueba.h"
#include "support/DialogosGuionados.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

class EjecutarConsultaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Tables and starting rows go in through the test connection, before the session exists,
        // so none of this passes through EjecutarConsulta or leaves activity rows. The column
        // widths matter to later tests: Documento holds 10 characters, which is why documentoaux
        // is expected back as documentoa, and Nombre_cliente holds 60, which the warnings test
        // overflows on purpose. A statement that fails ends SetUp there, and GoogleTest then skips
        // the test body.
        Conexion& c = bd.ConexionPrueba();
        for (const QString& sql : {
                 u"CREATE TABLE registroactividad (Documento varchar(10) default '', "
                 "Actividad varchar(10) default '', Fecha datetime default NULL, "
                 "Usuario varchar(15) default '', Observaciones text, "
                 "Relacion_documento varchar(100) default '') DEFAULT CHARSET=utf8"_s,
                 u"CREATE TABLE dato (Dato varchar(50) NOT NULL PRIMARY KEY, Valor text, "
                 "Descripcion text) DEFAULT CHARSET=utf8"_s,
                 u"CREATE TABLE documentoaux (FolioTabla varchar(5), Codigo varchar(70))"_s,
                 u"CREATE TABLE documentodescripcion (No int, Codigo varchar(15))"_s,
                 u"CREATE TABLE pedimentoaux (FolioTabla varchar(5), Pedimento varchar(20))"_s,
                 u"CREATE TABLE cortecaja (NumeroCaja int, Observaciones varchar(50))"_s,
                 u"CREATE TABLE cliente (Codigo_cliente varchar(10) PRIMARY KEY, "
                 "Nombre_cliente varchar(60))"_s,
                 u"CREATE TABLE usuario (Usuario varchar(15), Password blob)"_s,
                 u"INSERT INTO cliente VALUES ('C1', 'Uno'), ('C2', 'Dos')"_s,
                 u"INSERT INTO dato VALUES ('x', '1', '')"_s,
             })
            ASSERT_TRUE(c.Ejecutar(sql)) << c.UltimoError().Mensaje;
        sesion = std::make_unique<SesionDePrueba>(bd, Cajero());
    }

    // The name set here is the one LaAuditoriaSigueSusReglas expects in the Usuario column of the
    // activity rows.
    static clsPermisosUsuario Cajero()
    {
        clsPermisosUsuario cajero;
        cajero.Usuario = u"cajero1"_s;
        return cajero;
    }

    // Attempts the server received on the shared connection since the last call: executions
    // (QUESTIONS), or preparations for a text that never got past them. This query counts
    // once in each.
    int Intentos()
    {
        // Both counters belong to the server's session, not to the whole server, so statements on
        // the test connection don't disturb them. For the same reason a reconnection between two
        // calls would start them over and make the difference meaningless.
        auto rs = modModulo::Conexion->Consultar(
            u"SELECT (SELECT VARIABLE_VALUE FROM information_schema.SESSION_STATUS WHERE "
            "VARIABLE_NAME='QUESTIONS'), (SELECT VARIABLE_VALUE FROM "
            "information_schema.SESSION_STATUS WHERE VARIABLE_NAME='COM_STMT_PREPARE')"_s);
        // A failed reading gives -1 and leaves the stored counts as they were, so it can't pass
        // for a real number of attempts in a comparison.
        if (!rs || !rs->Siguiente())
            return -1;
        const int preguntas = rs->Valor(0).toInt();
        const int preparadas = rs->Valor(1).toInt();
        // The larger growth wins because a text that fails in preparation is seen in only one of
        // the counters. Eight failed preparations plus this query raise m_preparadas by 9, and 9 -
        // 1 gives 8. For a statement that does execute, the growth in QUESTIONS covers it.
        const int intentos = qMax(preguntas - m_preguntas, preparadas - m_preparadas) - 1;
        m_preguntas = preguntas;
        m_preparadas = preparadas;
        return intentos;
    }

    int FilasAuditoria()
    {
        // Counting from the test connection leaves both RsConsulta and the counters behind
        // Intentos() untouched, so it can be called between any two checks.
        return bd.ConexionPrueba()
            .ValorEscalar(u"SELECT COUNT(*) FROM registroactividad"_s)
            .toInt();
    }

    // The session is built from bd and declared after it, so it is destroyed first, while the
    // database object still exists. Keep this order.
    BaseDePrueba bd;
    std::unique_ptr<SesionDePrueba> sesion;
    // Both start at zero, so the first Intentos() returns everything the session has done so far;
    // that is why tests throw the first result away.
    int m_preguntas = 0;
    int m_preparadas = 0;
};

TEST_F(EjecutarConsultaTest, UnErrorDeSintaxisPreguntaAlCuartoIntento)
{
    // The misspelt verb makes the server refuse the text itself, so no attempt can change a row.
    // The bound value is there for the message check below, where the question mark must appear
    // replaced by the quoted 'Núñez'.
    const QString sql = u"UPDAT cliente SET Nombre_cliente=? WHERE Codigo_cliente='C1'"_s;
    DialogosGuionados guion{Respuesta::Si, Respuesta::No};
    Intentos();
    EXPECT_FALSE(EjecutarConsulta(sql, {u"Núñez"_s}));
    EXPECT_EQ(Intentos(), 8); // four, Yes, four more, No

    ASSERT_EQ(guion.Vistos().size(), 2u);
    const auto& visto = guion.Vistos()[0];
    EXPECT_EQ(visto.titulo, u"Aviso Korvatel"_s);
    EXPECT_EQ(visto.icono, Icono::Advertencia);
    EXPECT_EQ(visto.botones, Botones::SiNo);
    // The expected dialog text is built around the error RsConsulta still holds after the failure,
    // so the test doesn't depend on the full wording of the server's message, only on its known
    // opening.
    const QString error = modModulo::RsConsulta.UltimoError().Mensaje;
    EXPECT_TRUE(error.contains(u"You have an error in your SQL syntax"_s));
    EXPECT_EQ(visto.texto,
              u"Indica al Técnico el sig. mensaje:\r\n\r\n"_s + error
                  + u"\r\n\r\nUPDAT cliente SET Nombre_cliente='Núñez' WHERE "
                    "Codigo_cliente='C1'\r\n\r\n¿Deseas Intentarlo de Nuevo?"_s);
    EXPECT_FALSE(modModulo::RsConsulta.Abierto());
    EXPECT_EQ(FilasAuditoria(), 0);
}

TEST_F(EjecutarConsultaTest, LaLlaveDuplicadaTerminaCallandoSalvoEnElEstado41)
{
    // A single answer serves two runs of the same statement: the first must end after one attempt
    // without asking, which leaves the No for the run in state 41.
    DialogosGuionados guion{Respuesta::No};
    const QString sql = u"INSERT INTO cliente VALUES ('C1', 'Otra vez')"_s;
    Intentos();
    EXPECT_FALSE(EjecutarConsulta(sql));
    EXPECT_EQ(Intentos(), 1);
    EXPECT_TRUE(guion.Vistos().empty());

    // With EstadoDialogo at 41 the same duplicate key is treated like other errors: four attempts,
    // then the question, which the No ends. The count of 4 covers this run only, because the
    // Intentos() above moved the baseline.
    modModulo::EstadoDialogo = 41;
    EXPECT_FALSE(EjecutarConsulta(sql));
    EXPECT_EQ(Intentos(), 4);
    ASSERT_EQ(guion.Vistos().size(), 1u);
    EXPECT_TRUE(guion.Vistos()[0].texto.contains(u"Duplicate entry 'C1'"_s));
}

TEST_F(EjecutarConsultaTest, TrasPerderElServidorSeReconectaYSigue)
{
    DialogosGuionados guion;
    // The raw pointer is kept only to compare addresses later: recovery must reopen this same
    // object, not put another in its place, since other code may be holding a reference to it.
    Conexion* const compartida = modModulo::Conexion.get();
    // The id is asked on the shared connection and the kill is sent from the test one. Returning
    // the old id lets the caller prove that a new server session was opened: same object,
    // different CONNECTION_ID().
    const auto matar = [&] {
        const qlonglong id =
            modModulo::Conexion->ValorEscalar(u"SELECT CONNECTION_ID()"_s).toLongLong();
        EXPECT_TRUE(MatarConexion(bd.ConexionPrueba(), id));
        return id;
    };

    // A read is repeated on the same object, opened again.
    qlonglong id = matar();
    // Neither C1 nor C2 equals C9, so a count of 2 shows that the bound value was sent again along
    // with the repeated read.
    EXPECT_TRUE(
        EjecutarConsulta(u"SELECT COUNT(*) FROM cliente WHERE Codigo_cliente<>?"_s, {u"C9"_s}));
    EXPECT_EQ(modModulo::RsConsulta.Campo(0).toInt(), 2);
    modModulo::RsConsulta.Cerrar();
    EXPECT_EQ(modModulo::Conexion.get(), compartida);
    EXPECT_NE(modModulo::Conexion->ValorEscalar(u"SELECT CONNECTION_ID()"_s).toLongLong(), id);

    // A write that met the loss: the connector tells, by the moment the link broke, either
    // that nothing was sent ("gone away": run once on the link opened again) or that the
    // answer was lost (unknown, never repeated; RespuestaPerdidaTest makes that case sure).
    // Either way it runs at most once, and the connection is open again for what comes next.
    id = matar();
    const bool corrio =
        EjecutarConsulta(u"INSERT INTO cliente VALUES (?, ?)"_s, {u"C3"_s, u"Tres"_s});
    // Rows are counted from the test connection, so the answer doesn't depend on the state in
    // which the loss left the shared one.
    const auto filas = [&](const QString& codigo) {
        return bd.ConexionPrueba()
            .ValorEscalar(u"SELECT COUNT(*) FROM cliente WHERE Codigo_cliente=?"_s, {codigo})
            .toInt();
    };
    if (corrio) {
        EXPECT_EQ(filas(u"C3"_s), 1);
    } else {
        EXPECT_TRUE(modModulo::RsConsulta.UltimoError().EsResultadoDesconocido())
            << modModulo::RsConsulta.UltimoError().Mensaje;
        // The server had let the connection go before the statement was sent.
        EXPECT_EQ(filas(u"C3"_s), 0);
    }
    EXPECT_EQ(modModulo::Conexion.get(), compartida);
    EXPECT_TRUE(EjecutarConsulta(u"INSERT INTO cliente VALUES (?, ?)"_s, {u"C4"_s, u"Cuatro"_s}));
    EXPECT_EQ(filas(u"C4"_s), 1);
    EXPECT_TRUE(guion.Vistos().empty());
}

TEST_F(EjecutarConsultaTest, UnConjuntoDejadoAbiertoSeCierraYLaSentenciaCorre)
{
    DialogosGuionados guion;
    // The set is left open on purpose, so that the next EjecutarConsulta finds RsConsulta
    // occupied. The column is then asked for as nombre_cliente, while the table spells it
    // Nombre_cliente: lookup by name must ignore case.
    ASSERT_TRUE(EjecutarConsulta(u"SELECT * FROM cliente ORDER BY Codigo_cliente"_s));
    ASSERT_TRUE(modModulo::RsConsulta.Abierto());
    EXPECT_EQ(modModulo::RsConsulta.Campo(u"nombre_cliente"_s).toString(), u"Uno"_s);
    EXPECT_EQ(modModulo::RsConsulta.NumeroRegistros(), 2);

    Intentos();
    EXPECT_TRUE(EjecutarConsulta(u"SELECT Nombre_cliente FROM cliente WHERE Codigo_cliente=?"_s,
                                 {u"C2"_s}));
    // A count of 1 means the open set was closed beforehand; it wasn't discovered through a failed
    // attempt and a repetition.
    EXPECT_EQ(Intentos(), 1);
    EXPECT_EQ(modModulo::RsConsulta.Campo(0).toString(), u"Dos"_s);
    EXPECT_TRUE(guion.Vistos().empty());

    // Rows of a locking read stay with the caller.
    EXPECT_TRUE(EjecutarConsulta(u"SELECT * FROM cliente FOR UPDATE"_s));
    // The text contains the word UPDATE but begins with SELECT, so it must return its rows like
    // any read and leave no activity row.
    EXPECT_EQ(modModulo::RsConsulta.NumeroRegistros(), 2);
    EXPECT_EQ(FilasAuditoria(), 0);

    // ConsultarDatos hands its rows over in an object of their own and leaves RsConsulta closed,
    // so its caller has nothing to close.
    const ConjuntoDatos datos = ConsultarDatos(u"SELECT Codigo_cliente FROM cliente"_s);
    EXPECT_EQ(datos.NumeroRegistros(), 2);
    EXPECT_FALSE(modModulo::RsConsulta.Abierto());
}

TEST_F(EjecutarConsultaTest, LaAuditoriaSigueSusReglas)
{
    // One statement with the activity row it should produce. The last four fields mirror the
    // columns Documento, Actividad, Observaciones and Relacion_documento, and they are left empty
    // when no row is expected.
    struct Caso
    {
        QString sql;
        QVariantList valores;
        QString documento; // empty: no row
        QString actividad;
        QString observaciones;
        QString relacion;
    };
    // With FolioTabla=? and the value 4, the row stores documentoa, Eliminar, the text with DELETE
    // turned into BORRAR and the value filled in, and everything after WHERE. A delete over
    // several tables is filed under the first name after FROM. No row is expected for
    // documentodescripcion, for dato in lower case, for updates of cortecaja, or for INSERT,
    // SELECT and CREATE. A change that matches no row is still recorded. The pair dato and Dato
    // needs a server that ignores case in table names, because only dato is created.
    const Caso casos[] = {
        {u"DELETE FROM documentoaux WHERE FolioTabla='3'"_s,
         {},
         u"documentoa"_s,
         u"Eliminar"_s,
         u"BORRAR FROM documentoaux WHERE FolioTabla='3'"_s,
         u"FolioTabla='3'"_s},
        {u"DELETE FROM documentoaux WHERE FolioTabla=?"_s,
         {u"4"_s},
         u"documentoa"_s,
         u"Eliminar"_s,
         u"BORRAR FROM documentoaux WHERE FolioTabla='4'"_s,
         u"FolioTabla='4'"_s},
        {u"DELETE FROM documentodescripcion WHERE No=1"_s, {}, {}, {}, {}, {}},
        {u"DELETE pedimentoaux FROM documentoaux, pedimentoaux WHERE "
         "documentoaux.FolioTabla=pedimentoaux.FolioTabla"_s,
         {},
         u"documentoa"_s,
         u"Eliminar"_s,
         u"BORRAR pedimentoaux FROM documentoaux, pedimentoaux WHERE "
         "documentoaux.FolioTabla=pedimentoaux.FolioTabla"_s,
         u"documentoaux.FolioTabla=pedimentoaux.FolioTabla"_s},
        {u"UPDATE dato SET Valor='2' WHERE Dato='x'"_s, {}, {}, {}, {}, {}},
        {u"UPDATE Dato SET Valor='3' WHERE Dato='x'"_s,
         {},
         u"Dato"_s,
         u"Modificar"_s,
         u"ACTUALIZAR Dato SET Valor='3' WHERE Dato='x'"_s,
         u"Dato='x'"_s},
        {u"UPDATE cortecaja SET Observaciones='a'"_s, {}, {}, {}, {}, {}},
        {u"DELETE FROM cortecaja WHERE NumeroCaja=1"_s,
         {},
         u"cortecaja"_s,
         u"Eliminar"_s,
         u"BORRAR FROM cortecaja WHERE NumeroCaja=1"_s,
         u"NumeroCaja=1"_s},
        {u"UPDATE cliente SET Nombre_cliente=?"_s,
         {u"O'Brien"_s},
         u"cliente"_s,
         u"Modificar"_s,
         u"ACTUALIZAR cliente SET Nombre_cliente='O\\'Brien'"_s,
         QString()},
        {u"UPDATE cliente SET Nombre_cliente='x' WHERE Codigo_cliente='nadie'"_s,
         {},
         u"cliente"_s,
         u"Modificar"_s,
         u"ACTUALIZAR cliente SET Nombre_cliente='x' WHERE Codigo_cliente='nadie'"_s,
         u"Codigo_cliente='nadie'"_s},
        {u"UPDATE usuario SET Password=? WHERE Usuario=?"_s,
         {ValorSecreto(u"clave"_s), u"ana"_s},
         u"usuario"_s,
         u"Modificar"_s,
         u"ACTUALIZAR usuario SET Password='***' WHERE Usuario='ana'"_s,
         u"Usuario='ana'"_s},
        {u"INSERT INTO cliente VALUES ('C9', 'Nueve')"_s, {}, {}, {}, {}, {}},
        {u"SELECT * FROM cliente WHERE Codigo_cliente='C1'"_s, {}, {}, {}, {}, {}},
        {u"CREATE TABLE doc_tmp (a int)"_s, {}, {}, {}, {}, {}},
    };
    DialogosGuionados guion;
    Conexion& c = bd.ConexionPrueba();
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.sql);
        // Emptying the table through the test connection isn't audited, so whatever is found
        // afterwards comes from this case alone.
        ASSERT_TRUE(c.Ejecutar(u"DELETE FROM registroactividad"_s));
        ASSERT_TRUE(EjecutarConsulta(caso.sql, caso.valores));
        // The SELECT case leaves a set open in RsConsulta; closing after every case keeps one from
        // affecting the next.
        modModulo::RsConsulta.Cerrar();
        auto rs = c.Consultar(u"SELECT Documento, Actividad, Usuario, Observaciones, "
                              "Relacion_documento, Fecha FROM registroactividad"_s);
        ASSERT_TRUE(rs);
        if (caso.documento.isEmpty()) {
            EXPECT_FALSE(rs->Siguiente());
            continue;
        }
        ASSERT_TRUE(rs->Siguiente());
        EXPECT_EQ(rs->Valor(0).toString(), caso.documento);
        EXPECT_EQ(rs->Valor(1).toString(), caso.actividad);
        EXPECT_EQ(rs->Valor(2).toString(), u"cajero1"_s);
        EXPECT_EQ(rs->Valor(3).toString(), caso.observaciones);
        EXPECT_EQ(rs->Valor(4).toString(), caso.relacion);
        // The absolute difference tolerates either clock being ahead, but the server and the test
        // must share a time zone for it to stay under a minute.
        EXPECT_LT(qAbs(rs->Valor(5).toDateTime().secsTo(QDateTime::currentDateTime())), 60);
        EXPECT_FALSE(rs->Siguiente());
    }
    EXPECT_TRUE(guion.Vistos().empty());

    // Before the first login nothing is recorded.
    modModulo::UsuarioActual.reset();
    ASSERT_TRUE(EjecutarConsulta(u"DELETE FROM cliente WHERE Codigo_cliente='C2'"_s));
    EXPECT_EQ(FilasAuditoria(), 0);
}

TEST_F(EjecutarConsultaTest, LosAvisosSonLosDeLaSentenciaNoLosDeSuAuditoria)
{
    // The audit row's own text is cut too, so its insertion leaves a warning of its own.
    Conexion& c = bd.ConexionPrueba();
    ASSERT_TRUE(c.Ejecutar(u"ALTER TABLE registroactividad MODIFY Observaciones varchar(5)"_s));
    struct Caso
    {
        const char* nombre;
        QString nombreCliente;
        bool enUnidad;
        int aviso; // 0: none
    };
    // The column takes 60 characters, so the names of 70 and 80 are cut and the short ones fit.
    // The server has to be in a mode that cuts with a warning; in a strict one the update would
    // fail and so would the ASSERT on it.
    const Caso casos[] = {
        {"sin aviso", u"Corto"_s, false, 0},
        {"texto cortado", QString(70, u'x'), false, 1265},
        {"sin aviso en una unidad de trabajo", u"Breve"_s, true, 0},
        {"texto cortado en una unidad de trabajo", QString(80, u'y'), true, 1265},
    };
    DialogosGuionados guion;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const int antes = FilasAuditoria();
        QList<ErrorBd> avisos;
        const auto actualizar = [&] {
            const bool bien =
                EjecutarConsulta(u"UPDATE cliente SET Nombre_cliente=? WHERE Codigo_cliente='C1'"_s,
                                 {caso.nombreCliente});
            // Warnings are read inside the lambda, right after the statement. In a unit of work
            // that is before the commit, when the activity row is not yet written; outside one the
            // row has already gone in, and its own warning must not have replaced these.
            avisos = modModulo::Conexion->Avisos();
            return bien;
        };
        if (caso.enUnidad)
            ASSERT_TRUE(EjecutarEnTransaccion(*modModulo::Conexion, actualizar));
        else
            ASSERT_TRUE(actualizar());
        // Rows pile up over the cases, so the check is on the growth by one. It also proves that
        // the audit really ran, without which the warnings below would show nothing.
        EXPECT_EQ(FilasAuditoria(), antes + 1);
        if (caso.aviso == 0) {
            EXPECT_TRUE(avisos.isEmpty()) << avisos.value(0).Mensaje;
            continue;
        }
        ASSERT_EQ(avisos.size(), 1);
        EXPECT_EQ(avisos[0].CodigoNativo, caso.aviso);
        // The column name tells the two apart: a warning left by the audit insertion would speak
        // of Observaciones.
        EXPECT_TRUE(avisos[0].Mensaje.contains(u"Nombre_cliente"_s)) << avisos[0].Mensaje;
    }
    // The next statement has warnings of its own again.
    ASSERT_TRUE(modModulo::Conexion->Ejecutar(u"UPDATE cliente SET Nombre_cliente='Uno'"_s));
    EXPECT_TRUE(modModulo::Conexion->Avisos().isEmpty());
    EXPECT_TRUE(guion.Vistos().empty());
}

TEST_F(EjecutarConsultaTest, LaAuditoriaDeUnaUnidadSeEscribeAlConfirmarYSeVaConSuReversion)
{
    // A unit's activity rows are written in one statement just before its commit, in the
    // order of their statements; a unit that rolls back leaves none, and its retry writes
    // them once.
    Conexion& c = *modModulo::Conexion;
    DialogosGuionados guion;
    // The second statement runs only if the first succeeded. It matches no client, yet it is
    // recorded like any other delete, so a complete pass gives two activity rows.
    const auto dosCambios = [&](const QString& nombre) {
        return EjecutarConsulta(u"UPDATE cliente SET Nombre_cliente=? WHERE Codigo_cliente='C1'"_s,
                                {nombre})
            && EjecutarConsulta(u"DELETE FROM cliente WHERE Codigo_cliente='NADIE'"_s);
    };
    const int antes = FilasAuditoria();
    // Both statements run and succeed, and the trailing false then makes the unit roll back, so
    // their pending rows have to disappear with it.
    EXPECT_FALSE(EjecutarEnTransaccion(c, [&] { return dosCambios(u"Deshecho"_s) && false; }));
    EXPECT_EQ(FilasAuditoria(), antes);

    int vueltas = 0;
    ASSERT_TRUE(EjecutarEnTransaccion(c, [&] {
        if (!dosCambios(u"Guardado"_s))
            return false;
        // The first attempt is lost as a deadlock would lose it.
        if (++vueltas == 1)
            c.Condenar({u"40001"_s, 1213, u"interbloqueo"_s});
        return true;
    }));
    EXPECT_EQ(vueltas, 2);
    // Two passes of two statements would show four rows if the lost one had left its own. Exactly
    // two, in statement order and without Deshecho, prove that neither undone unit left a trace.
    EXPECT_EQ(
        Filas(bd.ConexionPrueba(), u"SELECT Actividad, Observaciones FROM registroactividad"_s),
        (std::vector<std::string>{
            "Modificar | ACTUALIZAR cliente SET Nombre_cliente='Guardado' WHERE "
            "Codigo_cliente='C1'",
            "Eliminar | BORRAR FROM cliente WHERE Codigo_cliente='NADIE'"}));
    EXPECT_TRUE(guion.Vistos().empty());
}

TEST_F(EjecutarConsultaTest, LaPreguntaNoMuestraLosSecretos)
{
    DialogosGuionados guion{Respuesta::No};
    // Only the value wrapped in ValorSecreto is masked; ana, bound as a plain string, stays
    // readable. The final check covers the whole message, including the part that comes from the
    // server.
    EXPECT_FALSE(EjecutarConsulta(u"UPDAT usuario SET Password=? WHERE Usuario=?"_s,
                                  {ValorSecreto(u"s3creta"_s), u"ana"_s}));
    ASSERT_EQ(guion.Vistos().size(), 1u);
    EXPECT_TRUE(guion.Vistos()[0].texto.contains(
        u"UPDAT usuario SET Password='***' WHERE Usuario='ana'"_s));
    EXPECT_FALSE(guion.Vistos()[0].texto.contains(u"s3creta"_s));
}

TEST_F(EjecutarConsultaTest, LaPreguntaMuestraPocoDeUnaSentenciaLarga)
{
    // The two cases take different routes to a long message: here the length is in the statement's
    // own text, while below a short statement receives a value of 5 * 1024 * 1024 characters.
    const QString larga =
        u"UPDAT cliente SET Nombre_cliente='%1' WHERE Codigo_cliente=?"_s.arg(QString(4500, u'x'));
    const QString enorme(5 * 1024 * 1024, u'y');
    const struct
    {
        const char* caso;
        QString sql;
        QVariantList valores;
    } casos[] = {
        {"a long statement", larga, {u"C1"_s}},
        {"a huge value",
         u"UPDAT cliente SET Nombre_cliente=? WHERE Codigo_cliente='C1'"_s,
         {enorme}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        // The script is created anew for each case, so Vistos() starts empty and index 0 is this
        // case's question.
        DialogosGuionados guion{Respuesta::No};
        EXPECT_FALSE(EjecutarConsulta(caso.sql, caso.valores));
        ASSERT_EQ(guion.Vistos().size(), 1u);
        const QString& texto = guion.Vistos()[0].texto;
        // The limit covers the whole message. Since the opening line and the final question must
        // both survive, the cut has to fall on what lies between them and not on the end of the
        // finished text.
        EXPECT_LT(texto.size(), 1200);
        EXPECT_TRUE(texto.contains(u"… [cortado]"_s));
        EXPECT_TRUE(texto.startsWith(u"Indica al Técnico el sig. mensaje:\r\n\r\n"_s));
        EXPECT_TRUE(texto.endsWith(u"\r\n\r\n¿Deseas Intentarlo de Nuevo?"_s));
    }
}

} // namespace
