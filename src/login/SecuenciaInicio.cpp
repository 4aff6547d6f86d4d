/*
 * Takes the program from its files on disk to the login window and then to the main one. `Main`
 * builds the login window and runs `Ejecutar`, which goes through fourteen numbered steps: files,
 * connection, database update, box period, users, interest and leftover lists. Each step returns
 * nothing on success or the cause of its failure, and the failure dialogs decide whether to repeat
 * it, reconnect from step 6 or give up. Settings and the connection live in `modModulo`, so later
 * steps depend on what earlier ones left there.
 */
#include "login/SecuenciaInicio.h"

#include <QApplication>
#include <QSet>
#include <QTimer>

#include "core/CargarDatos.h"
#include "core/CarpetaPrograma.h"
#include "core/Dialogos.h"
#include "core/actualizacion/LlavesAgregadas.h"
#include "core/conexiones/FrmDatosdeConexion.h"
#include "core/conexiones/FrmListadeConexiones.h"
#include "core/db/Conexion.h"
#include "core/ejecutor/EjecutarConsulta.h"
#include "core/estacion/ArchivoConexiones.h"
#include "core/estacion/ArchivoEstacion.h"
#include "core/estacion/CadenaDriver.h"
#include "core/estacion/clsConexion.h"
#include "core/folios/ListasFactura.h"
#include "core/folios/TablaNumeracion.h"
#include "core/formapago/FrmFormaPago.h"
#include "core/modModulo.h"
#include "core/ventanas/RegistroVentanas.h"
#include "login/Autenticacion.h"
#include "login/FrmInicio.h"
#include "login/FrmPresentacion.h"

using namespace Qt::StringLiterals;

namespace {

// Must match the highest case in `Paso`: a step added beyond it would not run.
constexpr int ultimoPaso = 14;
constexpr int modoConexion = 38;
constexpr int modoCaja = 35;

// The text ends up in the title of the failure dialogs. Ranges are tested upwards, so step 5 falls
// through to the third one and steps 12 to 14 share the last.
QString EtapaDe(int paso)
{
    if (paso <= 2)
        return u"Lectura beep y beep2"_s;
    if (paso == 3)
        return u"Pasar los datos beep y beep2 a las variables"_s;
    if (paso <= 7)
        return u"Pasar los datos de la empresa"_s;
    if (paso == 8)
        return u"Datos del beep e historial de caja"_s;
    if (paso == 9)
        return u"Seleccionar los datos para la actualizacion"_s;
    if (paso == 10)
        return u"Inicia la actualizacion de bd"_s;
    if (paso == 11)
        return u"Seleccionar la caja activa"_s;
    return u"listado de usuarios"_s;
}

QString Falta(const QString& clave)
{
    return u"No existe el dato %1 en la tabla dato."_s.arg(clave);
}

// The leading whole number of `texto`, as Val() reads it; nothing when it does not fit in
// 16 bits.
std::optional<qint16> NumeroInicial(const QString& texto)
{
    // "12 abc" gives 12, "-5" gives -5, "abc" gives 0 and "40000" gives nothing.
    const QString limpio = texto.trimmed();
    qsizetype fin = 0;
    if (fin < limpio.size() && (limpio[fin] == u'-' || limpio[fin] == u'+'))
        ++fin;
    const qsizetype digitos = fin;
    while (fin < limpio.size() && limpio[fin] >= u'0' && limpio[fin] <= u'9')
        ++fin;
    // No digit after the optional sign: the value is 0, not an error.
    if (fin == digitos)
        return qint16(0);
    bool bien = false;
    const qlonglong numero = limpio.left(fin).toLongLong(&bien);
    // `bien` is false when the digits overflow even 64 bits; that case and a value outside the
    // 16-bit range both give nothing.
    if (!bien || numero < -32768 || numero > 32767)
        return std::nullopt;
    return qint16(numero);
}

// Why the start cannot take `lista`, read from `archivo`, as it is; empty when it can. A
// file without any byte is one empty record, which the connection editor fills.
QString ProblemaDeLista(const ListaConexiones& lista, const QString& archivo)
{
    // Lines ended by LF alone, as an editor of another system leaves them, hold no record.
    if (lista.LineasArchivo == 0 && lista.TamanoArchivo > 0)
        return u"El archivo %1 no tiene ninguna conexión: cada conexión es una línea "
               "terminada en retorno de carro y salto de línea."_s.arg(archivo);
    // Record 1 in its place would connect to a database the user did not choose.
    if (lista.LineaActualNoLeida > 0)
        return u"La conexión actual del archivo %1 está en la línea %2, más allá de las 255 "
               "conexiones que lee el programa."_s.arg(archivo)
                   .arg(lista.LineaActualNoLeida);
    if (lista.LineasArchivo > 255)
        return u"El archivo %1 tiene %2 conexiones; el programa lee 255 como máximo."_s.arg(archivo)
            .arg(lista.LineasArchivo);
    // Only the current record is checked; a damaged line elsewhere does not stop the start.
    if (lista.LineasIlegibles.contains(lista.ConexionActual))
        return u"La conexión actual del archivo %1 (línea %2) está cortada o dañada: no tiene "
               "los doce datos de una conexión separados por comas."_s.arg(archivo)
                   .arg(lista.ConexionActual);
    return {};
}

// What `registro` lacks to be connected to; empty when nothing.
QString FaltaEnRegistro(const RegistroConexion& registro)
{
    QStringList faltan;
    if (registro.Servidor.trimmed().isEmpty())
        faltan.append(u"el servidor"_s);
    if (registro.BaseDatos.trimmed().isEmpty())
        faltan.append(u"la base de datos"_s);
    if (registro.Usuario.trimmed().isEmpty())
        faltan.append(u"el usuario"_s);
    return faltan.join(u", "_s);
}

// Whether `sql` with `valores` gives at least one row; `RsConsulta` is closed afterwards.
bool HayFilas(const QString& sql, const QVariantList& valores)
{
    EjecutarConsulta(sql, valores);
    // A recordset that is not open counts as no rows, so a caller cannot tell the two apart.
    const bool hay = modModulo::RsConsulta.Abierto() && modModulo::RsConsulta.NumeroRegistros() > 0;
    modModulo::RsConsulta.Cerrar();
    return hay;
}

} // namespace

// The login window is kept by reference and must outlive this object.
SecuenciaInicio::SecuenciaInicio(FrmInicio& ventana, OpcionesInicio opciones)
    : m_ventana(ventana)
    , m_opciones(std::move(opciones))
{ }

// Defined here, where `FrmPresentacion` is a complete type, as destroying the owned splash window
// requires.
SecuenciaInicio::~SecuenciaInicio() = default;

void SecuenciaInicio::CerrarPresentacion()
{
    if (m_presentacion)
        m_presentacion->close();
}

void SecuenciaInicio::PonerEtapa(int paso)
{
    m_etapa = EtapaDe(paso);
}

// Runs the steps in order until the last one succeeds, the user gives up or the update asks for a
// restart. A failed step does not advance: the decision taken in the dialog sets which step runs
// next.
SecuenciaInicio::Resultado SecuenciaInicio::Ejecutar()
{
    m_conexionCambiada = false;
    m_reiniciado = false;
    int paso = 1;
    while (paso <= ultimoPaso) {
        PonerEtapa(paso);
        // Cleared before each step so that the SQL state of an earlier failure, such as IM002, is
        // not taken for the cause of this one.
        m_estadoSql.clear();
        const std::optional<QString> fallo = Paso(paso);
        // Tested before the success branch, because `Actualizar` signals a restart without
        // returning a failure; otherwise the sequence would go on to step 11.
        if (m_reiniciado)
            return Resultado::Reinicio;
        if (!fallo) {
            ++paso;
            continue;
        }
        // From step 6 on, a failure offers to change the connection, even at a late step such as
        // 9. If the user already picked another connection at step 4, it offers only to retry or
        // end.
        const bool conexion = paso >= 6 && !m_conexionCambiada;
        switch (conexion ? FalloConexion(*fallo, m_estadoSql) : FalloArchivo(*fallo)) {
        // `paso` stays as it is, so the same step runs again.
        case Decision::Repetir: break;
        case Decision::Reconectar:
            // New values never go to an open connection: it is closed and opened again.
            if (m_abierta && modModulo::Conexion) {
                modModulo::RsConsulta.Cerrar();
                modModulo::RsDato.Cerrar();
                modModulo::Conexion->Cerrar();
            }
            m_abierta = false;
            // Step 6 builds the connection string from the new values. A failure at step 9
            // therefore passes again through 6, 7 and 8 before 9 is retried.
            paso = 6;
            break;
        case Decision::Terminar: return Resultado::Terminar;
        }
    }
    return Resultado::Lista;
}

// Runs one step and returns the cause of its failure, or nothing when the sequence can go on. Some
// steps, such as 4 and 11, never fail: what the user answers there does not stop the start.
std::optional<QString> SecuenciaInicio::Paso(int paso)
{
    QString causa;
    switch (paso) {
    case 1:
        modModulo::RutaArchivoEstacion = RutaPrograma(u"beep.dat"_s);
        modModulo::RutaArchivoConexiones = RutaPrograma(u"beep2.dat"_s);
        return std::nullopt;
    // The same file is read twice: step 4 needs its values before there is a connection, and step
    // 8 reads it afresh once the connection is open.
    case 2:
    case 8:
        if (!LeerEstacion(&causa))
            return u"No se puede leer el archivo %1: %2."_s.arg(modModulo::RutaArchivoEstacion,
                                                                causa);
        return std::nullopt;
    case 3: {
        const QString& archivo = modModulo::RutaArchivoConexiones;
        const std::optional<ListaConexiones> lista = LeerArchivoConexiones(archivo, &causa);
        if (!lista)
            return u"No se puede leer el archivo %1: %2."_s.arg(archivo, causa);
        // The list is checked before anything is copied to `modModulo`, so a refused file leaves
        // the previous values in place.
        if (const QString problema = ProblemaDeLista(*lista, archivo); !problema.isEmpty())
            return problema;
        modModulo::Conexiones = lista->Conexiones;
        modModulo::NumeroConexiones = lista->NumeroConexiones;
        modModulo::ConexionActual = lista->ConexionActual;
        return std::nullopt;
    }
    case 4:
        // The list of connections is offered only when this value is above 1; with 0 or 1 the
        // current connection is used without asking.
        if (modModulo::Estacion.SegundosConexiones > 1)
            ElegirConexion();
        return std::nullopt;
    case 5:
        // Kept between passes, so running the step again shows the same window instead of making a
        // second one.
        if (!m_presentacion)
            m_presentacion = std::make_unique<FrmPresentacion>();
        m_presentacion->show();
        m_presentacion->repaint();
        // The event loop is not running yet, so events are processed by hand to get the splash
        // painted. User input is held back so that no click acts in the middle of the start.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return std::nullopt;
    // After a successful change at step 4 the string is already built, and building it again is
    // skipped.
    case 6: return m_conexionCambiada ? std::nullopt : ConstruirCadena();
    case 7: return AbrirConexion();
    case 9: {
        // Comes before the searches with `BuscarDato`, here and in the interest step.
        CargarDatos();
        const std::optional<QString> valor = BuscarDato(u"Actualizacion"_s);
        if (!valor)
            return Falta(u"Actualizacion"_s);
        const std::optional<qint16> version = NumeroInicial(*valor);
        if (!version)
            return u"La versión de la base de datos (%1) no es un número válido."_s.arg(*valor);
        m_version = *version;
        return std::nullopt;
    }
    case 10: return Actualizar();
    case 11: PeriodoCaja(); return std::nullopt;
    case 12:
        m_ventana.LlenarUsuarios(UsuariosRegistrados());
        modModulo::RsConsulta.Cerrar();
        return std::nullopt;
    case 13: return AcumularIntereses();
    case 14: {
        modModulo::VentanasPrograma = 0;
        modModulo::ContarVentanas();
        // Another copy on this computer may be using one of them.
        if (modModulo::VentanasPrograma != 1)
            return std::nullopt;
        // The caller's function, when given, replaces the real computer name.
        const QString equipo = m_opciones.equipo ? m_opciones.equipo() : modModulo::NombreEquipo();
        const QStringList restantes = BorrarListasSobrantes(*modModulo::Conexion, equipo);
        // A leftover list is no reason to refuse the start: it is only logged.
        if (!restantes.isEmpty())
            qWarning("leftover invoicing lists not dropped: %s",
                     qPrintable(restantes.join(u", "_s)));
        return std::nullopt;
    }
    }
    return std::nullopt;
}

// Used where other connection values would not help: yes repeats the step, no ends the start. It
// never gives `Reconectar`.
SecuenciaInicio::Decision SecuenciaInicio::FalloArchivo(const QString& causa)
{
    const Respuesta respuesta = MsgBox(
        causa
            + u"\r\nLa reinstalación del programa podría solucionar el problema"
              "\r\n¿Volver a intentar?"_s,
        Botones::SiNo, Icono::Advertencia, u"Error de Archivo de Configuración - "_s + m_etapa);
    return respuesta == Respuesta::Si ? Decision::Repetir : Decision::Terminar;
}

// Asks in order: install the driver, edit the values, choose another connection. A missing driver
// is handled first because no change of values would cure it, so it leads to a retry of the same
// step and not to step 6.
SecuenciaInicio::Decision SecuenciaInicio::FalloConexion(const QString& causa,
                                                         const QString& estadoSql)
{
    // No driver for the data source: the driver manager's IM002. Nothing is installed from
    // here; the user is told the package.
    if (estadoSql == u"IM002"_s) {
        const Respuesta respuesta =
            MsgBox(u"No está instalado el controlador ODBC de MariaDB: instale el paquete "
                   "odbc-mariadb.\r\nDesea continuar despues de la instalación de ''MySql "
                   "Connector''"_s,
                   Botones::SiNo, Icono::Ninguno, TituloAplicacion);
        return respuesta == Respuesta::Si ? Decision::Repetir : Decision::Terminar;
    }
    const Respuesta modificar = MsgBox(
        causa
            + u"\r\nConsulte al Administrador del Sistema o modifique los valores de "
              "Conexión a la Base de Datos\r\n¿Desea modificar los valores de Conexión?"_s,
        Botones::SiNo, Icono::Advertencia, u"Error de conexion a la Base de Datos - "_s + m_etapa);
    if (modificar == Respuesta::Si) {
        modModulo::EstadoDialogo = modoConexion;
        FrmDatosdeConexion editor;
        editor.exec();
        // The editor's result is not looked at: closing it without changes also leads to a new
        // attempt with the values as they stand.
        return Decision::Reconectar;
    }
    // With a single connection there is no other to choose, so the question is skipped.
    if (modModulo::NumeroConexiones <= 1)
        return Decision::Terminar;
    const Respuesta otra = MsgBox(u"¿Deseas elegir otra de las Conexiones Disponibles?"_s,
                                  Botones::SiNo, Icono::Informacion, u"Aviso"_s);
    if (otra != Respuesta::Si)
        return Decision::Terminar;
    return FrmListadeConexiones::Mostrar(modoConexion) == 1 ? Decision::Reconectar
                                                            : Decision::Terminar;
}

// Lets the user replace the current connection before anything is opened. It returns with
// `m_conexionCambiada` set only when a different record was chosen and its string could be built.
// Example: with 1 saved, the user picks 3, which fails, then cancels; 1 is restored and step 6
// builds it as if nothing had been chosen.
void SecuenciaInicio::ElegirConexion()
{
    const quint8 guardada = modModulo::ConexionActual;
    // Choosing the saved connection again is the same as not choosing: both leave the work to step
    // 6.
    if (FrmListadeConexiones::Mostrar(modoConexion) != 1 || modModulo::ConexionActual == guardada)
        return;
    for (;;) {
        const std::optional<QString> causa = ConstruirCadena();
        if (!causa) {
            m_conexionCambiada = true;
            return;
        }
        MsgBox(u"Error de Conexión a esta Base de Datos, elige otra.\r\n"_s + *causa,
               Botones::Aceptar, Icono::Informacion, u"Error de Conexion"_s);
        // Cancelling after a failed choice puts the saved index back, since the failed one is
        // still the current one.
        if (FrmListadeConexiones::Mostrar(modoConexion) != 1)
            modModulo::ConexionActual = guardada;
        // The kept record is built at step 6, under the connection failure handling.
        if (modModulo::ConexionActual == guardada)
            return;
    }
}

// Turns the current record into the string that `AbrirConexion` uses, without connecting. The
// empty fields are looked for first, so that the message names them instead of a general failure.
std::optional<QString> SecuenciaInicio::ConstruirCadena()
{
    const quint8 indice = modModulo::ConexionActual;
    const QString& archivo = modModulo::RutaArchivoConexiones;
    // The record's own line: records are read in the file's order.
    const auto revise = [&](const QString& causa) {
        return u"Revise el archivo %1: en la conexión actual (línea %2) %3."_s.arg(archivo)
            .arg(indice)
            .arg(causa);
    };
    // Without a database the connection would open and every statement fail later.
    if (indice >= 1 && indice < modModulo::Conexiones.size())
        if (const QString falta = FaltaEnRegistro(modModulo::Conexiones[indice]); !falta.isEmpty())
            return revise(u"falta "_s + falta);
    // An index of 0 or past the end skips the field check above; it is left to this call, and an
    // empty string is reported as unreadable.
    const QString cadena = clsConexion().LeerConexion(indice);
    if (cadena.isEmpty())
        return u"No se puede leer la conexión %1 del archivo %2."_s.arg(indice).arg(archivo);
    QString causa;
    const QString driver = CadenaDriver(cadena, &causa);
    if (driver.isEmpty())
        return revise(causa);
    // Stored only once both strings are good, so a failure leaves the earlier pair unchanged and
    // consistent.
    modModulo::CadenaConexion = cadena;
    m_driver = driver;
    return std::nullopt;
}

std::optional<QString> SecuenciaInicio::AbrirConexion()
{
    // Created once and never replaced: windows keep references to it.
    if (!modModulo::Conexion)
        modModulo::Conexion = std::make_unique<Conexion>();
    // Both shared recordsets are closed before the connection is opened, since step 7 may run
    // again after they have been used.
    modModulo::RsConsulta.Cerrar();
    modModulo::RsDato.Cerrar();
    if (!modModulo::Conexion->Abrir(m_driver)) {
        const ErrorBd& error = modModulo::Conexion->UltimoError();
        // Kept apart from the message: `FalloConexion` recognises a missing driver by this state,
        // not by the text.
        m_estadoSql = error.EstadoSql;
        return error.Mensaje.isEmpty() ? u"No se pudo abrir la conexión."_s : error.Mensaje;
    }
    m_abierta = true;
    return std::nullopt;
}

// Brings the database to what the program expects, in three stages that depend on their order: the
// numbering table, the version steps starting from `m_version`, and the keys. A failure in one
// stops the rest, and a retry of the step starts again from the first.
std::optional<QString> SecuenciaInicio::Actualizar()
{
    // Numbering locks rows of this table; it cannot be made inside a save.
    if (!CrearTablaNumeracion(*modModulo::Conexion))
        return u"No se pudo crear la tabla de numeración: "_s
            + modModulo::Conexion->UltimoError().Mensaje;
    clsActualizarVersionBD actualizador(m_opciones.reiniciar, m_opciones.crearEjecutor);
    switch (actualizador.Actualizar(m_version)) {
    // Returns as a success on purpose; `Ejecutar` looks at the flag and leaves. The keys are not
    // added in this pass.
    case clsActualizarVersionBD::Resultado::Reinicio: m_reiniciado = true; return std::nullopt;
    case clsActualizarVersionBD::Resultado::Error: {
        // There may be no executor, or one without a message; a general text then stands in, so
        // the dialog never shows an empty cause.
        const clsEjecutarSQL* ejecutor = actualizador.Ejecutor();
        const QString mensaje = ejecutor ? ejecutor->UltimoError().Mensaje : QString();
        return mensaje.isEmpty() ? u"No se pudo actualizar la base de datos."_s : mensaje;
    }
    // Neither result is a failure: the keys are still added.
    case clsActualizarVersionBD::Resultado::SinPaso:
    case clsActualizarVersionBD::Resultado::VersionSinCambio: break;
    }
    // After the steps, which see the tables as they were made.
    if (!AgregarLlaves(*modModulo::Conexion))
        return u"No se pudo agregar una llave a una tabla: "_s
            + modModulo::Conexion->UltimoError().Mensaje;
    return std::nullopt;
}

// Makes sure the box of this computer has a period to work in. An open one (0) or one being closed
// (2) ends the step in silence; only without either is the user asked. A no is accepted and the
// start goes on.
void SecuenciaInicio::PeriodoCaja()
{
    const QString caja = modModulo::Estacion.CajaEstacion;
    if (HayFilas(u"SELECT Id FROM cortecaja WHERE CorteRealizado = 0 AND NumeroCaja = ?"_s, {caja}))
        return;
    // A closing under way: nothing is created until it ends.
    if (HayFilas(u"SELECT Id FROM cortecaja WHERE CorteRealizado = 2 AND NumeroCaja = ?"_s, {caja}))
        return;
    if (MsgBox(u"¿Deseas crear el historial para esta caja?, si eliges NO, tendras que cambiar "
               "el No. de Caja, de lo contrario no se guardara informacion de Caja."_s,
               Botones::SiNo, Icono::Informacion, u"Aviso"_s)
        != Respuesta::Si)
        return;
    // The dialog takes its mode and its question from these shared values, so they are set before
    // it is called.
    modModulo::EstadoDialogo = modoCaja;
    modModulo::ValorDialogo = 0;
    modModulo::ParametroDialogo1 = u"¿Con cuánto inicia la Caja?"_s;
    // The dialog only collects the amount; the period is opened after it closes, in a unit of
    // work that uses one another station of the box opened meanwhile. Its answer changes
    // nothing here.
    FrmFormaPago::PedirYAplicar();
}

// Adds the interest due to unpaid sales and purchase documents and moves their interest date
// forward. With a balance of 1000 and a rate of 5, 50 is added to both the interest and the
// balance, which becomes 1050. The moved date is what keeps the next start from charging the same
// interval again, so amount and date change in one statement.
std::optional<QString> AcumularIntereses()
{
    const std::optional<QString> unidad = BuscarDato(u"DatoIntervaloInteres"_s);
    if (!unidad)
        return Falta(u"DatoIntervaloInteres"_s);
    const std::optional<QString> intervalo = BuscarDato(u"IntervaloInteres"_s);
    if (!intervalo)
        return Falta(u"IntervaloInteres"_s);
    bool bien = false;
    const int unidades = intervalo->trimmed().toInt(&bien);
    // "2.5" and an empty text fail the conversion, and 300 is out of range; all three stop the
    // step with a message.
    if (!bien || unidades < 0 || unidades > 255)
        return u"El dato IntervaloInteres (%1) no es un número entero de 0 a 255."_s.arg(
            *intervalo);
    // A date that never moves would be charged again at every start.
    if (unidades == 0)
        return std::nullopt;
    // Spliced into the statement as a keyword, so only the units that move a date pass.
    static const QStringList unidadesFecha = {u"DAY"_s, u"WEEK"_s, u"MONTH"_s, u"QUARTER"_s,
                                              u"YEAR"_s};
    // Trimmed and put in capitals, so " month" passes as MONTH.
    const QString palabra = unidad->trimmed().toUpper();
    // A unit outside the list, such as HOUR, charges nothing but does not fail the start.
    if (!unidadesFecha.contains(palabra))
        return std::nullopt;
    // The table name and unit are spliced in because SQL parameters cannot stand for names or
    // keywords; both come from fixed lists. The count is bound as a parameter.
    for (const QString& tabla : {u"documentoventa"_s, u"documentocompra"_s}) {
        // The amount is taken from the balance before the update, whatever order the server
        // gives the assignments. A zero date has no interest date: DATE_ADD would make it
        // NULL.
        EjecutarConsulta(
            u"UPDATE %1 AS d JOIN (SELECT v.No_Documento, v.Saldo_Documento * c.Interes / 100 "
            "AS Monto FROM %1 AS v JOIN condpago AS c ON c.Codigo_cond = v.Condicion_Pago "
            "WHERE v.Saldo_Documento > 0 AND NOT (v.Estado_Documento <=> 'Cancelado') "
            "AND v.Fecha_Interes >= '1000-01-01' AND v.Fecha_Interes < CURDATE() "
            "AND c.Interes > 0) AS m ON m.No_Documento = d.No_Documento "
            "SET d.Interes_Documento = d.Interes_Documento + m.Monto, "
            "d.Saldo_Documento = d.Saldo_Documento + m.Monto, "
            "d.Fecha_Interes = DATE_ADD(d.Fecha_Interes, INTERVAL ? %2)"_s.arg(tabla, palabra),
            {unidades});
        modModulo::RsConsulta.Cerrar();
    }
    return std::nullopt;
}

// Drops the lists of one computer one at a time, reading the names again after each drop, and
// returns those that failed. With A, B and C where C fails, it tries C, B and A and returns C.
QStringList BorrarListasSobrantes(Conexion& conexion, const QString& equipo)
{
    QStringList fallidas;
    QSet<QString> intentadas;
    ConjuntoDatos resultado;
    for (;;) {
        QStringList nombres = ListasFacturaDeEstacion(conexion, equipo);
        // A list that could not be dropped would come back for ever.
        nombres.removeIf([&](const QString& nombre) { return intentadas.contains(nombre); });
        if (nombres.isEmpty())
            break;
        const QString ultima = nombres.last();
        // Noted before the drop, so every pass removes one candidate whether it works or not, and
        // the loop ends.
        intentadas.insert(ultima);
        // `IF EXISTS` keeps a list that vanished since the names were read from counting as a
        // failure.
        if (!EjecutarConsulta(conexion, resultado, u"DROP TABLE IF EXISTS `"_s + ultima + u'`'))
            fallidas.append(ultima);
        resultado.Cerrar();
    }
    return fallidas;
}

// Runs the whole start and returns false when it ends before the main window is asked for;
// otherwise the result is that of opening it.
bool Main(OpcionesInicio opciones)
{
    FrmInicio inicio;
    // Copied before `opciones` is moved away in the next line, after which its members must not be
    // relied on.
    auto alMostrar = opciones.alMostrarLogin;
    // Declared after `inicio`, so it is destroyed first and its reference to the window stays
    // valid.
    SecuenciaInicio secuencia(inicio, std::move(opciones));
    if (secuencia.Ejecutar() != SecuenciaInicio::Resultado::Lista)
        return false;
    // The zero timer fires only once `exec` below runs its event loop, so the callback finds the
    // login window already in use.
    if (alMostrar)
        QTimer::singleShot(0, &inicio, [&inicio, alMostrar] { alMostrar(inicio); });
    inicio.exec();
    if (!inicio.OK)
        return false;
    inicio.close();
    // The splash stays up during the login and is closed just before the main window opens.
    secuencia.CerrarPresentacion();
    return RegistroVentanas::Abrir(u"FrmPrincipal"_s);
}
