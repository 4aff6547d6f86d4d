target_sources(korvatel_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/ArchivoConexiones.cpp ${CMAKE_CURRENT_LIST_DIR}/ArchivoConexiones.h
    ${CMAKE_CURRENT_LIST_DIR}/ArchivoEstacion.cpp   ${CMAKE_CURRENT_LIST_DIR}/ArchivoEstacion.h
    ${CMAKE_CURRENT_LIST_DIR}/CadenaConexion.cpp    ${CMAKE_CURRENT_LIST_DIR}/CadenaConexion.h
    ${CMAKE_CURRENT_LIST_DIR}/clsConexion.cpp       ${CMAKE_CURRENT_LIST_DIR}/clsConexion.h
    ${CMAKE_CURRENT_LIST_DIR}/Encriptar.cpp         ${CMAKE_CURRENT_LIST_DIR}/Encriptar.h
    ${CMAKE_CURRENT_LIST_DIR}/EscritorLinea.cpp     ${CMAKE_CURRENT_LIST_DIR}/EscritorLinea.h
    ${CMAKE_CURRENT_LIST_DIR}/LectorLinea.cpp       ${CMAKE_CURRENT_LIST_DIR}/LectorLinea.h
)
