# cmake -DREPO=<repository> -DWORK=<scratch folder> -P LayerCheckTest.cmake
# Configures a copy of the stand-in tree (layers/) once as it is and once per fault, and expects
# the layer check to pass the first and to refuse each fault with its reason.
set(failures "")

# Configures the copy in WORK/case; EXPECTED is "" (must pass) or a text the refusal must hold.
function(check_case name expected)
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${WORK}/case -B ${WORK}/case/build -DMARIGOLD_REPO=${REPO}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REGEX REPLACE "[ \t\r\n]+" " " text "${out}${err}")
  if(expected STREQUAL "")
    if(NOT result EQUAL 0)
      set(failures "${failures}\n${name}: refused a sound tree: ${text}" PARENT_SCOPE)
    endif()
  elseif(result EQUAL 0)
    set(failures "${failures}\n${name}: passed, expected a refusal holding \"${expected}\"" PARENT_SCOPE)
  else()
    string(FIND "${text}" "${expected}" at)
    if(at LESS 0)
      set(failures "${failures}\n${name}: refused without \"${expected}\": ${text}" PARENT_SCOPE)
    endif()
  endif()
endfunction()

function(fresh_copy)
  file(REMOVE_RECURSE ${WORK}/case)
  file(COPY ${CMAKE_CURRENT_LIST_DIR}/layers/ DESTINATION ${WORK}/case)
endfunction()

# Appends LINE to the copy's FILE.
function(add_line file line)
  file(APPEND ${WORK}/case/${file} "${line}\n")
endfunction()

# A copy of the tree with LINE appended to its FILE, checked as check_case does.
function(check_line name file line expected)
  fresh_copy()
  add_line(${file} "${line}")
  check_case("${name}" "${expected}")
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

fresh_copy()
check_case("the tree as it is" "")

check_line("a sub-folder includes a higher layer" game/data/sub/Extensions.h
           "#include \"game/play/GameView.h\""
           "game/data/sub/Extensions.h includes game/play/GameView.h, which lies in a higher layer")

fresh_copy()
file(MAKE_DIRECTORY ${WORK}/case/game/data/sub/deeper)
file(WRITE ${WORK}/case/game/data/sub/deeper/Deep.cpp "  #  include \"game/home/MainView.h\"\n")
check_case("a sub-sub-folder includes a higher layer, indented"
           "game/data/sub/deeper/Deep.cpp includes game/home/MainView.h, which lies in a higher layer")

fresh_copy()
add_line(platform/web/CMakeLists.txt "target_link_libraries(engine_web INTERFACE engine_ui)")
add_line(platform/web/Http.h "#include \"platform/ui/Canvas.h\"")
check_case("the web worker links and includes the UI"
           "engine_web (platform/web/) links engine_ui (platform/ui/), which lies in a higher layer")

check_line("game/data links services/common" game/data/CMakeLists.txt
           "target_link_libraries(marigold_data INTERFACE third_common)"
           "marigold_data (game/data/) links third_common (services/common/), which lies in a higher layer")

check_line("the network kit includes the localisation kit" framework/net/MailKit.h
           "#include \"framework/ui/LingoKit.h\""
           "framework/net/MailKit.h includes framework/ui/LingoKit.h, which lies in a higher layer")

check_line("the network kit links the view kit" framework/net/CMakeLists.txt
           "target_link_libraries(loom_net INTERFACE loom_ui)"
           "loom_net (framework/net/) links loom_ui (framework/ui/), which lies in a higher layer")

fresh_copy()
add_line(game/home/MainView.h "#include \"services/common/Event.h\"")
add_line(game/play/CMakeLists.txt "target_link_libraries(marigold_play INTERFACE loom_ui)")
check_case("a lower header that is reachable through the links" "")

check_line("a lower header that nothing linked makes" framework/ui/LingoKit.h
           "#include \"framework/net/MailKit.h\""
           "framework/ui/LingoKit.h includes framework/net/MailKit.h, but nothing made in framework/ui/ links loom_net")

fresh_copy()
file(MAKE_DIRECTORY ${WORK}/case/game/extra)
file(WRITE ${WORK}/case/game/extra/CMakeLists.txt "fixture_library(marigold_extra marigold_data)\n")
check_case("a new folder outside every layer" "game/extra/ lies in no layer")

check_line("a tool includes what it does not link" tools/pack/Pack.h
           "#include \"game/home/MainView.h\""
           "tools/pack/Pack.h includes game/home/MainView.h, but nothing made in tools/pack/ links marigold_home")

file(REMOVE_RECURSE ${WORK}/case)
if(failures)
  message(FATAL_ERROR "Layer check cases failed:${failures}")
endif()
