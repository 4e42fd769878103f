# A test module of the covering code: its own entry sources (ARGN), the shared environment check,
# the add-on's exports, forwarders, covering code and resources, exporting what the add-on does.
function(add_covering_test_module target)
  file(GLOB coverings_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/Src/coverings/*.cpp)
  # The slab and roof commands ask the settings dialog of the whole add-on, and the framework
  # tool's array writers stand on the framework: neither is part of these modules.
  list(FILTER coverings_sources EXCLUDE REGEX
    "/(slab_covering|roof_covering|wall_covering|covering_command|covering_outline|drawn_input|outline_params)\\.cpp$")
  add_library(${target} MODULE
    ${ARGN}
    ${CMAKE_SOURCE_DIR}/tests/kit/module_common/environment.cpp
    ${CMAKE_SOURCE_DIR}/Src/exports.cpp
    ${CMAKE_SOURCE_DIR}/host/forwarders.cpp
    # The covering code releases memos and parameter lists as the framework does.
    ${CMAKE_SOURCE_DIR}/framework/elements/memo_release.cpp
    ${coverings_sources}
    $<TARGET_OBJECTS:addon_resources>)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  set_target_properties(${target} PROPERTIES PREFIX "" CXX_VISIBILITY_PRESET hidden)
  target_link_libraries(${target} PRIVATE hostsim)
  target_link_options(${target} PRIVATE
    -Wl,--version-script=${CMAKE_SOURCE_DIR}/cmake/addon.map -Wl,--no-undefined)
endfunction()
