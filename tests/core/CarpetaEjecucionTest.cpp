/*
 * Checks that the process ends up with a runtime folder that Qt accepts without a warning, either
 * the one in XDG_RUNTIME_DIR or a private one under the temporary folder. CarpetaEjecucionPrivada
 * makes the choice and sets the variable; UsarCarpetaEjecucion tries one given folder and reports
 * whether it took it. Both change the process environment, so guards put the variables back when
 * each test ends.
 */
#include <functional>

#include <unistd.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "core/CarpetaEjecucion.h"

using namespace Qt::StringLiterals;

namespace {

// Global because a Qt message handler is a plain function and cannot carry state of its own.
QStringList avisos;

void GuardarAviso(QtMsgType, const QMessageLogContext&, const QString& mensaje)
{
    avisos.append(mensaje);
}

// Puts an environment variable back as it was.
class VariableGuardada
{
public:
    // Remembers whether the variable was set apart from its value, since unset and empty would
    // both read as empty bytes. The name is kept as a pointer, so it must outlive the guard;
    // string literals do.
    explicit VariableGuardada(const char* nombre)
        : m_nombre(nombre)
        , m_habia(qEnvironmentVariableIsSet(nombre))
        , m_valor(qgetenv(nombre))
    { }
    ~VariableGuardada()
    {
        if (m_habia)
            qputenv(m_nombre, m_valor);
        else
            qunsetenv(m_nombre);
    }

private:
    const char* m_nombre;
    bool m_habia;
    QByteArray m_valor;
};

constexpr QFile::Permissions privada = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

// The owner, group and others bits, as ls shows them.
QFile::Permissions Modo(const QString& carpeta)
{
    // Qt also reports flags for the current user, which repeat bits given here. Masking them out
    // lets the result be compared with privada, which holds owner bits alone.
    const QFile::Permissions todos = privada | QFile::ReadGroup | QFile::WriteGroup
        | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    return QFileInfo(carpeta).permissions() & todos;
}

TEST(CarpetaEjecucionTest, QtAceptaLaCarpetaSinAvisar)
{
    VariableGuardada xdg("XDG_RUNTIME_DIR");
    VariableGuardada tmp("TMPDIR");
    QTemporaryDir raiz;
    ASSERT_TRUE(raiz.isValid());
    const QString buena = raiz.filePath(u"buena"_s);
    const QString abierta = raiz.filePath(u"abierta"_s);
    const QString archivo = raiz.filePath(u"archivo"_s);
    ASSERT_TRUE(QDir().mkdir(buena, privada));
    ASSERT_TRUE(QDir().mkdir(abierta,
                             privada | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
                                 | QFile::ExeOther));
    // Opening for writing creates the empty file that one case offers as a folder.
    QFile(archivo).open(QIODevice::WriteOnly);
    // The folder the program falls back on lives under the temporary folder.
    qputenv("TMPDIR", raiz.path().toUtf8());
    // The user's id is part of the name, so users sharing a temporary folder get different ones.
    const QString propia = raiz.filePath(u"korvatel-runtime-%1"_s.arg(geteuid()));

    struct Caso
    {
        const char* nombre;
        std::function<void()> preparar;
        QString esperada;
    };
    const Caso casos[] = {
        {"unset", [] { qunsetenv("XDG_RUNTIME_DIR"); }, propia},
        {"empty", [] { qputenv("XDG_RUNTIME_DIR", ""); }, propia},
        {"a usable one is kept", [&] { qputenv("XDG_RUNTIME_DIR", buena.toUtf8()); }, buena},
        {"open to others", [&] { qputenv("XDG_RUNTIME_DIR", abierta.toUtf8()); }, propia},
        {"a file", [&] { qputenv("XDG_RUNTIME_DIR", archivo.toUtf8()); }, propia},
        {"missing", [&] { qputenv("XDG_RUNTIME_DIR", raiz.filePath(u"no"_s).toUtf8()); }, propia},
    };
    // The cases run in order and share the fallback folder: the first creates it and later ones
    // find it already there.
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        caso.preparar();
        CarpetaEjecucionPrivada();
        EXPECT_EQ(qEnvironmentVariable("XDG_RUNTIME_DIR"), caso.esperada);
        EXPECT_EQ(Modo(caso.esperada), privada);
        avisos.clear();
        // Qt writes its complaint about a bad runtime folder through the message handler, so ours
        // is installed just around the question and the previous one put back.
        const QtMessageHandler antes = qInstallMessageHandler(GuardarAviso);
        const QString ubicacion = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        qInstallMessageHandler(antes);
        EXPECT_EQ(ubicacion, caso.esperada);
        EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u"\n"_s);
    }
    // The shared folder's mode is mended, not trusted.
    ASSERT_TRUE(QFile::setPermissions(propia, privada | QFile::ReadOther | QFile::ExeOther));
    // With the variable unset the choice falls again on the same folder, which now has mode 0705
    // and must return to 0700.
    qunsetenv("XDG_RUNTIME_DIR");
    CarpetaEjecucionPrivada();
    EXPECT_EQ(Modo(propia), privada);
}

TEST(CarpetaEjecucionTest, NoUsaUnEnlaceNiUnaCarpetaAjena)
{
    VariableGuardada xdg("XDG_RUNTIME_DIR");
    QTemporaryDir raiz;
    const QString destino = raiz.filePath(u"destino"_s);
    const QString enlace = raiz.filePath(u"enlace"_s);
    ASSERT_TRUE(QDir().mkdir(destino, privada));
    ASSERT_TRUE(QFile::link(destino, enlace));
    // A marker: a refused folder must leave the variable as it was.
    qputenv("XDG_RUNTIME_DIR", "antes");
    // The link points to a folder that is accepted by its own path below, so it is the link itself
    // that is refused.
    EXPECT_FALSE(UsarCarpetaEjecucion(enlace));
    // Owned by root: refused unless the test itself runs as root.
    if (geteuid() != 0) {
        EXPECT_FALSE(UsarCarpetaEjecucion(u"/"_s));
    }
    EXPECT_EQ(qgetenv("XDG_RUNTIME_DIR"), "antes");
    EXPECT_TRUE(UsarCarpetaEjecucion(destino));
    EXPECT_EQ(qEnvironmentVariable("XDG_RUNTIME_DIR"), destino);
}

} // namespace
