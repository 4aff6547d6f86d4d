target_sources(korvatel_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/Pasos45a74.cpp
)
