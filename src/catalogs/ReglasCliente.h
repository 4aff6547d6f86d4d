#pragma once

#include <optional>

#include <QString>

#include "catalogs/Clientes.h"
#include "core/Dialogos.h"

/// A message a customer command ends with: the window shows it with its icon and title and
/// gives the focus, text selected, to the field `campo` (none when -1).
struct AvisoRegla
{
    QString mensaje;
    Icono icono = Icono::Critico;
    QString titulo = QStringLiteral("Aviso");
    int campo = -1;

    bool operator==(const AvisoRegla&) const = default;
};

/// How a command ended: done, or not, with the message to show when there is one (a
/// refused permission was already told by the permission gate, a No answered needs none).
struct DesenlaceRegla
{
    bool hecho = false;
    std::optional<AvisoRegla> aviso;
};

/// The rules by which the customer catalogue creates, changes and deletes a customer, in
/// their order. The permission gate and the confirmation question show themselves; every
/// other message comes back for the window to show. A write never reports success unless
/// it was committed.
class ReglasCliente
{
public:
    /// The window's fields the messages focus.
    static constexpr int CampoCodigo = 0;
    static constexpr int CampoNombre = 1;

    explicit ReglasCliente(Conexion& conexion);

    /// `Nuevo`: permission `ClienteCrear`, the code lookup, the name probe, the empty code
    /// and name, the confirmation, the insert.
    DesenlaceRegla Nuevo(const DatosCliente& datos);
    /// `Guardar`: permission `ClienteModificar`, the empty code and name, the code lookup
    /// when the code changed, the change over `codigoGuardado`.
    DesenlaceRegla Guardar(const DatosCliente& datos, const QString& codigoGuardado,
                           const EstadisticasCliente& editadas);
    /// `Eliminar`: permission `ClienteEliminar`, the full lookup, the confirmation (No
    /// preselected), the delete.
    DesenlaceRegla Eliminar(const QString& codigo);

private:
    Clientes m_clientes;
};

inline const QString TextoCodigoExiste = QStringLiteral("El Código ya existe, elige otro");
inline const QString TextoNombreEnLista =
    QStringLiteral("El Nombre del cliente parece estar en la lista, verifica que no exista.");
inline const QString TextoSinCodigo =
    QStringLiteral("No especificaste un Código para el Cliente, debes indicarlo");
inline const QString TextoSinNombre =
    QStringLiteral("No especificaste un Nombre para el Cliente, debes indicarlo");
inline const QString TextoAgregarCliente = QStringLiteral("Se agregará un Cliente nuevo");
inline const QString TextoClienteNoExiste =
    QStringLiteral("El Cliente no se puede eliminar porque no existe");
inline const QString TextoClienteEliminadoPorOtro =
    QStringLiteral("El Cliente ya no existe: otro usuario lo eliminó. No se guardó nada.");
inline const QString TextoEliminarCliente = QStringLiteral("Seguro deseas eliminar este Cliente");
