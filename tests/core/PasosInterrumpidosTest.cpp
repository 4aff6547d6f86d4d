#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/actualizacion/clsActualizarVersionBD.h"
#include "core/estacion/CadenaDriver.h"
#include "support/Ayudas.h"
#include "support/BaseDePrueba.h"
#include "support/DialogosGuionados.h"

using namespace Qt::StringLiterals;

// A step stopped after any of its statements, then run again from its first one as the next
// start does, must leave every table as one uninterrupted run leaves it: nothing lost,
// nothing doubled, no work table left behind.

namespace {

// Data each step's statements work on, in the layout of that version.
QStringList Semillas(int version)
{
    switch (version) {
    case 44:
        return {
            u"INSERT INTO usuario (Usuario, Nombre, Compras, Cajas, Ventas) VALUES "
            "('ana', 'Ana', 1, 1, 0), ('luis', 'Luis', 0, 0, 1)"_s,
            u"INSERT INTO producto (Codigo_producto, Nombre_producto, Iva_producto, "
            "Ieps_producto) VALUES ('P1', 'Clavo', '16', '0'), ('P2', 'Refresco', '16', '8')"_s,
            u"INSERT INTO documento (No_Documento, Control_Documento, Folio_Documento, "
            "Nombre_Documento, Total_Documento, Descuento_Documento, Iva_Documento, "
            "Estado_Documento) VALUES "
            "(1, 1, 'V1', 'venta', 100, 0, 0, ''), (2, 1, 'V1', 'cobrar', 0, 30, 0, ''), "
            "(3, 1, 'D1', 'devolucion', 20, 0, 0, ''), "
            "(4, 1, 'D2', 'devolucion', 50, 0, 0, 'Cancelado'), "
            "(5, 2, 'V2', 'venta', 100, 0, 0, ''), (6, 2, 'V2', 'cobrar', 0, 120, 0, ''), "
            "(7, 3, 'V3', 'venta', 200, 0, 0, ''), (8, 3, 'F1', 'factura', 200, 0, 0, ''), "
            "(9, 4, 'C1', 'compra', 500, 0, 0, ''), (10, 4, 'C1', 'pagar', 0, 100, 0, ''), "
            "(11, 5, 'Q1', 'cotizacion', 100, 15, 16, ''), "
            "(12, 6, 'P1', 'pedido', 100, 15, 0, ''), "
            // Notes first, then invoices of the same control numbers: once the notes are
            // removed, the invoices are the first rows of their groups.
            "(13, 7, 'V7', 'venta', 70, 0, 0, ''), (14, 7, 'F7', 'factura', 70, 0, 0, '')"_s,
            u"INSERT INTO documentodescripcion (No, Folio, Nombre, Codigo, Cantidad, Precio, "
            "Descuento, Verificador) VALUES "
            "(1, 'Q1', 'cotizacion', 'P1', 1, 60, 10, 0), "
            "(2, 'Q1', 'cotizacion', 'P2', 1, 40, 5, 0), "
            "(3, 'P1', 'pedido', 'P1', 1, 50, 10, 0), (4, 'V1', 'venta', 'P2', 2, 10, 5, 1)"_s,
        };
    case 45:
        return {
            u"INSERT INTO impresion (Formulario, Forma, Sector, Campo, Columna) VALUES "
            "('venta', 1, 'Configurar', 'NoArticulos', 8), "
            "('venta', 2, 'Configurar', 'NoArticulos', 0), "
            "('venta', 1, 'Configurar', 'AjustarDescripcion', 0), "
            "('credito', 1, 'Configurar', 'NoArticulos', 20)"_s,
            u"INSERT INTO documentoventa (Folio_Documento, Nombre_Documento, Estado_Documento) "
            "VALUES ('V1', 'venta', 'Pagado'), ('V2', 'venta', 'Cancelado')"_s,
        };
    case 49:
        return {u"INSERT INTO impresion (Formulario, Forma, Campo) VALUES ('venta', 1, 'X')"_s};
    case 56:
        return {
            u"INSERT INTO caja (Fecha_caja, Usuario_Caja, Numero_caja, Efectivo_Caja, "
            "Dolar_Caja, Cambio_Dolar_Caja, Saldo_Caja, Gastos_Caja, Efectivo_Real_Caja, "
            "Corte_Realizado_Caja) VALUES "
            "('2011-03-04 18:30:00', 'cajero1', 2, 100, 10, 20, 50, 30, 90, 1), "
            "('2011-03-05 09:00:00', 'cajero2', 1, 40, 0, 0, 0, 0, 0, 0), "
            "('2011-03-05 09:00:00', 'cajero2', 1, 40, 0, 0, 0, 0, 0, 0)"_s,
            u"INSERT INTO cobro (No, Folio_cobro) VALUES (1, 'C1'), (7, 'C7')"_s,
        };
    case 57:
        return {u"INSERT INTO documentoaux (Codigo, FolioTabla) VALUES ('A', ''), ('B', '12')"_s};
    case 58:
        return {
            u"INSERT INTO reporte_campo (Llave_reporte, Codigo_reporte, Nombre_campo, "
            "Alias_campo) VALUES (1, 'R1', 'IF(a>0,1,0)', 'S'), (2, 'R1', 'Nombre', 'N')"_s,
            u"INSERT INTO reporte_sumatoria (Llave_reporte, Codigo_reporte, Nombre_campo, "
            "Alias_campo) VALUES (1, 'R1', 'DATE_FORMAT(f,''%Y'')', 'F')"_s,
        };
    case 60:
    case 67:
        return {u"INSERT INTO producto (Codigo_producto, Nombre_producto, P1_producto) VALUES "
                "('P1', 'Clavo', 5), ('P2', 'Tuerca', 7)"_s,
                u"UPDATE producto SET T_unidad_producto = '', Ieps_producto = '', "
                "Costo_Promedio_producto = NULL WHERE Codigo_producto = 'P1'"_s};
    case 61:
    case 71:
        return {u"INSERT INTO cliente (Codigo_cliente, FormaPago) VALUES ('1', 'No Identificado'), "
                "('2', 'Efectivo y Cheque'), ('3', 'Tarjeta de Servicio'), ('4', ''), "
                "('5', 'Transferencia'), ('6', 'Vale'), ('7', 'Otra cosa')"_s};
    case 63:
        return {u"UPDATE dato SET Valor = 'Codigo,Descripcion' "
                "WHERE Dato = 'CamposFiltroDocumentos'"_s};
    default: return {};
    }
}

bool EsDeDatos(const QString& sql)
{
    return sql.startsWith(u"INSERT"_s, Qt::CaseInsensitive)
        || sql.startsWith(u"UPDATE"_s, Qt::CaseInsensitive)
        || sql.startsWith(u"DELETE"_s, Qt::CaseInsensitive);
}

// The steps that write data besides their version statement.
std::vector<int> PasosConDatos()
{
    std::vector<int> pasos;
    for (int version = VersionBase; version < VersionActual; ++version) {
        const SentenciasPaso paso = SentenciasDelPaso(version, BaseDePrueba::AjustesDePrueba());
        if (std::any_of(paso.begin(), paso.end() - 1,
                        [](const SentenciaPaso& s) { return EsDeDatos(s.sql); }))
            pasos.push_back(version);
    }
    return pasos;
}

struct Tabla
{
    std::string columnas;
    std::vector<std::string> filas; // sorted: the order of rows does not count

    bool operator==(const Tabla&) const = default;
};

using Instantanea = std::map<std::string, Tabla>;

Instantanea Tomar(Conexion& conexion)
{
    Instantanea tablas;
    for (const std::string& fila :
         Filas(conexion,
               u"SELECT TABLE_NAME, GROUP_CONCAT(CONCAT_WS(' ', COLUMN_NAME, COLUMN_TYPE, "
               "IFNULL(COLUMN_DEFAULT, '-'), IS_NULLABLE, EXTRA) ORDER BY "
               "ORDINAL_POSITION SEPARATOR ', ') FROM information_schema.COLUMNS "
               "WHERE TABLE_SCHEMA = DATABASE() GROUP BY TABLE_NAME"_s)) {
        const size_t corte = fila.find(" | ");
        tablas[fila.substr(0, corte)].columnas = fila.substr(corte + 3);
    }
    for (auto& [nombre, tabla] : tablas) {
        tabla.filas = Filas(conexion, u"SELECT * FROM `%1`"_s.arg(QString::fromStdString(nombre)));
        std::sort(tabla.filas.begin(), tabla.filas.end());
    }
    return tablas;
}

// What differs, table by table, for the failure message; empty when equal.
std::string Diferencias(const Instantanea& esperada, const Instantanea& hallada)
{
    std::string texto;
    for (const auto& [nombre, tabla] : esperada) {
        const auto otra = hallada.find(nombre);
        if (otra == hallada.end())
            texto += "missing table " + nombre + "\n";
        else if (otra->second.columnas != tabla.columnas)
            texto += "layout of " + nombre + ":\n  got      " + otra->second.columnas
                + "\n  expected " + tabla.columnas + "\n";
        else if (otra->second.filas != tabla.filas) {
            texto += "rows of " + nombre + ":\n";
            for (const std::string& fila : otra->second.filas)
                texto += "  got      " + fila + "\n";
            for (const std::string& fila : tabla.filas)
                texto += "  expected " + fila + "\n";
        }
    }
    for (const auto& [nombre, tabla] : hallada)
        if (!esperada.count(nombre))
            texto += "extra table " + nombre + "\n";
    return texto;
}

// Puts back in `bd` every table that differs from `origen`, copied from the database
// `base`, and drops the tables `origen` lacks.
void Restaurar(BaseDePrueba& bd, const Instantanea& origen, const QString& base)
{
    Conexion& conexion = bd.ConexionPrueba();
    const Instantanea actual = Tomar(conexion);
    QStringList sentencias;
    for (const auto& [nombre, tabla] : actual)
        if (!origen.count(nombre) || !(origen.at(nombre) == tabla))
            sentencias.append(u"DROP TABLE `%1`"_s.arg(QString::fromStdString(nombre)));
    for (const auto& [nombre, tabla] : origen) {
        if (actual.count(nombre) && actual.at(nombre) == tabla)
            continue;
        const QString t = QString::fromStdString(nombre);
        sentencias.append(u"CREATE TABLE `%1` LIKE `%2`.`%1`"_s.arg(t, base));
        sentencias.append(u"INSERT INTO `%1` SELECT * FROM `%2`.`%1`"_s.arg(t, base));
    }
    Sembrar(conexion, sentencias);
}

// How a run of step `version` on `bd` is cut short after its statement `tras`.
enum class Corte
{
    Detener,        // the process ends there
    PerderConexion, // the server drops the executor's connection there; the step goes on
};

// Runs step `version` on `bd`; `tras` > 0 cuts it short after that many statements.
clsActualizarVersionBD::Resultado Correr(BaseDePrueba& bd, int version, int tras = 0,
                                         Corte corte = Corte::Detener)
{
    const QString cadena = CadenaDriver(bd.Cadena());
    clsActualizarVersionBD actualizador(
        [] { return true; },
        [cadena] { return std::make_unique<clsEjecutarSQL>([cadena] { return cadena; }); },
        BaseDePrueba::AjustesDePrueba());
    if (tras > 0 && corte == Corte::Detener)
        actualizador.DetenerTras([tras](int corridas) { return corridas < tras; });
    if (tras > 0 && corte == Corte::PerderConexion)
        actualizador.DetenerTras([&bd, &actualizador, tras](int corridas) {
            if (corridas == tras) {
                Conexion& propia = actualizador.Ejecutor()->ConexionPropia();
                MatarConexion(bd.ConexionPrueba(),
                              propia.ValorEscalar(u"SELECT CONNECTION_ID()"_s).toLongLong());
            }
            return true;
        });
    return actualizador.Actualizar(qint16(version));
}

class PasosInterrumpidosTest : public ::testing::TestWithParam<int>
{
protected:
    // Cuts the step short after each of its statements in turn, the way `corte` says, and
    // runs it again from its first one: the tables must end as one uninterrupted run leaves
    // them.
    void CortarYRepetir(Corte corte)
    {
        const int version = GetParam();
        const int sentencias =
            int(SentenciasDelPaso(version, BaseDePrueba::AjustesDePrueba()).size());

        // The state before the step, kept apart to copy tables back from.
        BaseDePrueba antes(version);
        Sembrar(antes.ConexionPrueba(), Semillas(version));
        const Instantanea inicial = Tomar(antes.ConexionPrueba());

        BaseDePrueba bd(version);
        Restaurar(bd, inicial, antes.Nombre());
        ASSERT_EQ(Diferencias(inicial, Tomar(bd.ConexionPrueba())), "");
        {
            DialogosGuionados sinPreguntas;
            ASSERT_EQ(Correr(bd, version), clsActualizarVersionBD::Resultado::Reinicio);
        }
        const Instantanea esperada = Tomar(bd.ConexionPrueba());
        ASSERT_EQ(bd.Version(), version + 1);

        for (int tras = 1; tras < sentencias; ++tras) {
            SCOPED_TRACE(testing::Message() << "step " << version << " cut short after statement "
                                            << tras << " of " << sentencias);
            Restaurar(bd, inicial, antes.Nombre());
            clsActualizarVersionBD::Resultado resultado;
            {
                // A statement that met the loss unsent runs again on a new connection; one
                // whose answer was lost ends the step at once. Nothing is asked either way.
                DialogosGuionados sinPreguntas;
                resultado = Correr(bd, version, tras, corte);
                ASSERT_TRUE(sinPreguntas.Vistos().empty());
            }
            if (corte == Corte::PerderConexion
                && resultado == clsActualizarVersionBD::Resultado::Reinicio) {
                EXPECT_EQ(Diferencias(esperada, Tomar(bd.ConexionPrueba())), "");
                continue;
            }
            ASSERT_EQ(resultado, clsActualizarVersionBD::Resultado::Error);
            ASSERT_EQ(bd.Version(), version);
            {
                // What the first run did already fails again: each question is answered No.
                DialogosGuionados preguntas;
                for (int i = 0; i < sentencias; ++i)
                    preguntas.Responder(Respuesta::No);
                ASSERT_EQ(Correr(bd, version), clsActualizarVersionBD::Resultado::Reinicio);
            }
            EXPECT_EQ(Diferencias(esperada, Tomar(bd.ConexionPrueba())), "");
        }
    }
};

TEST_P(PasosInterrumpidosTest, OtraVueltaDejaLoMismoQueUnaSola)
{
    CortarYRepetir(Corte::Detener);
}

TEST_P(PasosInterrumpidosTest, UnaConexionPerdidaDetieneElPasoYOtraVueltaLoTermina)
{
    CortarYRepetir(Corte::PerderConexion);
}

INSTANTIATE_TEST_SUITE_P(Pasos, PasosInterrumpidosTest, testing::ValuesIn(PasosConDatos()),
                         [](const testing::TestParamInfo<int>& info) {
                             return "Paso" + std::to_string(info.param);
                         });

} // namespace
