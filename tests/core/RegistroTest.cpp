/*
 * Exercises settings stored in ini files and the installation's password key, each inside a
 * temporary folder. Values are mostly read back through newly built objects, so they must have
 * been stored outside the one that wrote them. The file chosen with UsarArchivo and the
 * environment variable are shared by the whole process, so each test resets what it set.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/CarpetaPrograma.h"
#include "core/Instalacion.h"
#include "core/Registro.h"

using namespace Qt::StringLiterals;

TEST(RegistroTest, GuardaYLeeEnElArchivoIndicado)
{
    QTemporaryDir carpeta;
    const QString archivo = carpeta.filePath(u"registro.ini"_s);
    Registro::UsarArchivo(archivo);
    Registro registro;
    // The key is not in the file yet, so the caller's default comes back. The same default returns
    // after DeleteSetting below.
    EXPECT_EQ(registro.GetSetting(u"Configuraciones"_s, u"VersionConector"_s, u"5.1"_s), u"5.1"_s);
    registro.SaveSetting(u"Configuraciones"_s, u"VersionConector"_s, u"3.51"_s);
    registro.SaveSetting(u"Ventas de Mostrador"_s, u"Tamaño Letra"_s, u"Núñez"_s);
    EXPECT_EQ(Registro().GetSetting(u"Configuraciones"_s, u"VersionConector"_s), u"3.51"_s);
    EXPECT_EQ(Registro().GetSetting({u"Ventas de Mostrador"_s, u"Tamaño Letra"_s, QString()}),
              u"Núñez"_s);
    Registro().DeleteSetting(u"Configuraciones"_s, u"VersionConector"_s);
    EXPECT_EQ(Registro().GetSetting(u"Configuraciones"_s, u"VersionConector"_s, u"5.1"_s),
              u"5.1"_s);
    EXPECT_TRUE(QFile::exists(archivo));
    Registro::UsarArchivo(QString());
}

TEST(RegistroTest, LaClaveDeLaInstalacionSeGuardaSoloParaElDueno)
{
    QTemporaryDir carpeta;
    // The variable must be set before RutaPrograma and Instalacion are used, so that the key file
    // is created in the temporary folder.
    qputenv("KORVATEL_HOME", carpeta.path().toUtf8());
    EXPECT_EQ(RutaPrograma(u"beep.dat"_s), carpeta.filePath(u"beep.dat"_s));

    Instalacion instalacion;
    EXPECT_TRUE(instalacion.ClaveContrasenas().isEmpty());
    const QByteArray clave = Instalacion::NuevaClave();
    EXPECT_EQ(clave.size(), 10);
    ASSERT_TRUE(instalacion.GuardarClaveContrasenas(clave));
    EXPECT_EQ(Instalacion().ClaveContrasenas(), clave);
    const auto permisos = QFile::permissions(instalacion.Archivo());
    EXPECT_TRUE(permisos.testFlags(QFile::ReadOwner | QFile::WriteOwner));
    EXPECT_FALSE(permisos
                 & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));
    qunsetenv("KORVATEL_HOME");
}

TEST(RegistroTest, ElPresentadorTieneSuPropioArchivo)
{
    QTemporaryDir carpeta;
    Registro::UsarArchivo(carpeta.filePath(u"registro.ini"_s));
    Registro(u"Korvatel2011"_s).SaveSetting(u"Configuracion"_s, u"Activo"_s, u"1"_s);
    EXPECT_EQ(Registro(u"Korvatel2011"_s).GetSetting(u"Configuracion"_s, u"Activo"_s), u"1"_s);
    // The main registry still answers with its default, which shows that the value went only to
    // the separate file next to it.
    EXPECT_EQ(Registro().GetSetting(u"Configuracion"_s, u"Activo"_s, u"0"_s), u"0"_s);
    EXPECT_TRUE(QFile::exists(carpeta.filePath(u"Korvatel2011.ini"_s)));
    // An unknown key is the program's own registry, never a file of its choosing.
    const QStringList ajenas = {u"Korvatel"_s, u"../otro"_s, QString()};
    for (const QString& ajena : ajenas) {
        SCOPED_TRACE(ajena);
        EXPECT_EQ(Registro(ajena).Archivo(), Registro().Archivo());
    }
    Registro::UsarArchivo(QString());
}
