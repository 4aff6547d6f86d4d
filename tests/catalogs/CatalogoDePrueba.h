#pragma once

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>

#include "core/actualizacion/PasosActualizacion.h"
#include "shell/FrmPrincipal.h"
#include "support/ActivarVentana.h"
#include "support/Ayudas.h"
#include "support/BaseDePrueba.h"
#include "support/DialogosGuionados.h"
#include "support/SesionDePrueba.h"

/// Every shown column of `grid` as wide as its heading and as the texts it lists need.
inline void ExpectColumnasEnteras(const QTableView& grid)
{
    const QAbstractItemModel* modelo = grid.model();
    const QAbstractItemView& vista = grid; // where the content's width is public
    for (int c = 0; c < modelo->columnCount(); ++c) {
        if (grid.isColumnHidden(c))
            continue;
        const std::string encabezado =
            modelo->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().toStdString();
        EXPECT_GE(grid.columnWidth(c), grid.horizontalHeader()->sectionSizeHint(c))
            << "heading of column " << c << " " << encabezado;
        EXPECT_GE(grid.columnWidth(c), vista.sizeHintForColumn(c))
            << "texts of column " << c << " " << encabezado;
    }
}

/// `ventana` saved as `nombre` in the folder KORVATEL_CAPTURAS names, when it names one.
inline void Capturar(QWidget& ventana, const QString& nombre)
{
    const QString carpeta = qEnvironmentVariable("KORVATEL_CAPTURAS");
    if (carpeta.isEmpty())
        return;
    QApplication::processEvents();
    EXPECT_TRUE(ventana.grab().save(carpeta + u'/' + nombre));
}

/// A catalogue window (`Ventana`: suppliers, customers) opened from its menu entry in a main
/// window, with a session of `usuario`, on a fresh database, and the typing a user does in it.
template <class Ventana> class CatalogoDePrueba : public ::testing::Test
{
protected:
    CatalogoDePrueba(const clsPermisosUsuario& usuario, QString menu)
        : sesion(std::make_unique<SesionDePrueba>(bd, usuario))
        , m_menu(std::move(menu))
    { }

    BaseDePrueba bd{VersionActual};
    Conexion& c = bd.ConexionPrueba();
    std::unique_ptr<SesionDePrueba> sesion;
    std::unique_ptr<FrmPrincipal> principal;
    Ventana* v = nullptr;

    void TearDown() override
    {
        principal.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void Abrir()
    {
        principal = std::make_unique<FrmPrincipal>(ImpresorasSistema{});
        principal->show();
        principal->Menu(m_menu)->trigger();
        v = qobject_cast<Ventana*>(principal->HijaActiva());
        ASSERT_NE(v, nullptr);
        ASSERT_TRUE(ActivarVentana(*principal));
        QApplication::processEvents();
    }

    void Escribir(int indice, const QString& texto)
    {
        v->Dato[indice]->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents(); // the selection made on entering comes first
        v->Dato[indice]->selectAll();
        if (texto.isEmpty())
            QTest::keyClick(v->Dato[indice], Qt::Key_Delete);
        QTest::keyClicks(v->Dato[indice], texto);
    }
    void Enter(int indice)
    {
        v->Dato[indice]->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(v->Dato[indice], Qt::Key_Return);
        QApplication::processEvents();
    }
    std::vector<std::string> Codigos() const
    {
        std::vector<std::string> codigos;
        for (int f = 0; f < v->Modelo->rowCount(); ++f)
            codigos.push_back(v->Modelo->Texto(f, 1).toStdString());
        return codigos;
    }
    QString Celda(int fila, int columna) const { return v->Modelo->Texto(fila, columna); }
    void Comando(const QString& menu)
    {
        principal->Menu(menu)->trigger();
        QApplication::processEvents();
    }

    /// 20 000 rows stored in `tabla` from `fila` (a value list: %1 the row's number, %2 its
    /// name, "BUSCADO …" for one in ten, "NOMBRE …" for the rest), then the full listing of
    /// "Cancelar" and the name search for "BUSCADO" timed and checked, and the same full
    /// listing (`consultaTodos`) timed through the mariadb client.
    void MedirListados(const QString& tabla, const QString& fila, const QString& consultaTodos)
    {
        QStringList filas;
        for (int i = 0; i < 20000; ++i)
            filas << fila.arg(i).arg(
                (i % 10 == 0 ? QStringLiteral("BUSCADO %1") : QStringLiteral("NOMBRE %1")).arg(i));
        for (int i = 0; i < filas.size(); i += 2000)
            Sembrar(c,
                    {QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" VALUES ")
                     + filas.mid(i, 2000).join(u',')});
        DialogosGuionados guion;
        guion.PermitirMas();
        Abrir();
        QElapsedTimer reloj;
        guion.Responder(Respuesta::Si);
        reloj.start();
        Comando(QStringLiteral("MnuCancelar"));
        const qint64 todos = reloj.elapsed();
        EXPECT_EQ(v->Modelo->rowCount(), 20000);
        v->Borrar_datos();
        Escribir(1, QStringLiteral("BUSCADO"));
        reloj.restart();
        Enter(1);
        const qint64 nombre = reloj.elapsed();
        EXPECT_EQ(v->Modelo->rowCount(), 2000);
        std::printf("cancel listing all: %lld ms; name search (2000): %lld ms\n",
                    static_cast<long long>(todos), static_cast<long long>(nombre));
        // The limits (1 s and 0.3 s) are read from these figures, not asserted: the suite runs
        // every test at once, and a time limit here would fail on a busy machine.
        const std::optional<qint64> mariadb = TiempoConMariadb(consultaTodos);
        if (!mariadb)
            return;
        // Printed, not asserted: on a shared machine the ratio of two short timings is noise.
        std::printf("mariadb client, same listing: %lld ms (window %.1f times)\n",
                    static_cast<long long>(*mariadb),
                    double(todos) / double(std::max<qint64>(*mariadb, 1)));
    }

    /// Milliseconds the mariadb client takes for `sql` on the test database, the yardstick of
    /// a window's listing; nothing when the client is not installed or has failed (a failure
    /// fails the test).
    std::optional<qint64> TiempoConMariadb(const QString& sql)
    {
        const QString cliente = QStandardPaths::findExecutable(QStringLiteral("mariadb"));
        if (cliente.isEmpty())
            return std::nullopt;
        const DatosServidor& s = BaseDePrueba::Servidor();
        QProcess proceso;
        proceso.setProcessEnvironment([&] {
            QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
            entorno.insert(QStringLiteral("MYSQL_PWD"), s.contrasena); // kept off the command line
            return entorno;
        }());
        QElapsedTimer reloj;
        reloj.start();
        proceso.start(cliente,
                      {QStringLiteral("-h"), s.servidor, QStringLiteral("-P"), s.puerto,
                       QStringLiteral("-u"), s.usuario, QStringLiteral("--protocol=TCP"),
                       bd.Nombre(), QStringLiteral("-e"), sql});
        if (!proceso.waitForFinished(30000)) {
            ADD_FAILURE() << "the mariadb client did not finish";
            return std::nullopt;
        }
        proceso.readAllStandardOutput();
        const qint64 transcurrido = reloj.elapsed();
        if (proceso.exitCode() != 0) {
            ADD_FAILURE() << proceso.readAllStandardError().toStdString();
            return std::nullopt;
        }
        return transcurrido;
    }

private:
    QString m_menu;
};
