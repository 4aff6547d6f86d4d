include(GoogleTest)

# The longest test takes under a minute alone; a hung one fails at this point instead of
# holding the whole run until CI's limit.
set(KORVATEL_TIEMPO_PRUEBA 300)

# Precompiled Qt headers for a target, when enabled.
function(korvatel_pch objetivo)
    if(KORVATEL_PCH)
        target_precompile_headers(${objetivo} PRIVATE
            <QString> <QByteArray> <QList> <QVariant> <QDate> <QDateTime>)
    endif()
endfunction()

# A definition holding a path of this checkout, given only to the sources that read it: on a
# whole target it would make every compile differ between checkouts, none found in ccache.
function(korvatel_ruta definicion valor)
    set_property(SOURCE ${ARGN} APPEND PROPERTY COMPILE_DEFINITIONS "${definicion}=\"${valor}\"")
endfunction()

# One test program per folder: korvatel_add_tests(core A.cpp B.cpp LIBS korvatel_core)
function(korvatel_add_tests nombre)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    add_executable(test_${nombre} ${ARG_UNPARSED_ARGUMENTS})
    target_link_libraries(test_${nombre} PRIVATE ${ARG_LIBS} korvatel_test_support)
    korvatel_pch(test_${nombre})
    if(KORVATEL_PCH)
        # The QString printer rides in the precompiled headers (tests/support/CMakeLists.txt).
        target_precompile_headers(test_${nombre} PRIVATE [["support/ImprimirTexto.h"]])
    endif()
    gtest_discover_tests(test_${nombre}
        DISCOVERY_TIMEOUT 60
        PROPERTIES FIXTURES_REQUIRED servidor_bd
                   ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
                   TIMEOUT ${KORVATEL_TIEMPO_PRUEBA})
endfunction()
