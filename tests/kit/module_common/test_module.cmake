# A test module of the covering code: its own entry sources (ARGN), the shared environment check,
# the add-on's exports, forwarders, memo release, covering code and resources, exporting what the
# add-on does.
function(add_covering_test_module target)
  file(GLOB coverings_sources CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/Src/coverings/geometry/*.cpp
    ${CMAKE_SOURCE_DIR}/Src/coverings/engine/*.cpp
    ${CMAKE_SOURCE_DIR}/Src/coverings/wall/*.cpp
    ${CMAKE_SOURCE_DIR}/Src/coverings/plates/*.cpp)
  # The slab, roof and wall commands ask the settings dialog of the whole add-on: they are not
  # part of these modules.
  list(FILTER coverings_sources EXCLUDE REGEX
    "/(slab_covering|roof_covering|wall_covering|covering_command|covering_outline|drawn_input)\\.cpp$")
  add_library(${target} MODULE
    ${ARGN}
    ${CMAKE_SOURCE_DIR}/tests/kit/module_common/environment.cpp
    ${CMAKE_SOURCE_DIR}/Src/module/exports.cpp
    ${CMAKE_SOURCE_DIR}/host/forwarders.cpp
    ${CMAKE_SOURCE_DIR}/framework/elements/memo_release.cpp
    ${coverings_sources}
    $<TARGET_OBJECTS:addon_resources>)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  set_target_properties(${target} PROPERTIES PREFIX "" CXX_VISIBILITY_PRESET hidden)
  target_link_libraries(${target} PRIVATE hostsim)
  target_link_options(${target} PRIVATE
    -Wl,--version-script=${CMAKE_SOURCE_DIR}/cmake/addon.map -Wl,--no-undefined)
endfunction()
