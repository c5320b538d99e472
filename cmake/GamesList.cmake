# SPDX-License-Identifier: GPL-3.0-or-later
# Puts the sample games list in place without replacing one that someone
# edited: the build's games.ini when configuring, the installed one when
# installing. It does not read the list.
#
# vorrel_place_games_list(SAMPLE TARGET [RECORD])
# TARGET gets a copy of SAMPLE when it is missing, or when it still holds the
# sample last put there, of which RECORD keeps a copy (the build keeps one; an
# installed tree does not). A TARGET that differs from both is the user's own:
# it stays, and the sample goes beside it as TARGET.new, which a message names.
function(vorrel_place_games_list sample target)
    set(record "${ARGV2}")
    file(SHA256 "${sample}" wanted)
    set(replace TRUE)
    if(EXISTS "${target}")
        file(SHA256 "${target}" present)
        set(last "")
        if(record AND EXISTS "${record}")
            file(SHA256 "${record}" last)
        endif()
        if(NOT present STREQUAL wanted AND NOT present STREQUAL last)
            set(replace FALSE)
        endif()
    endif()
    if(replace)
        file(COPY_FILE "${sample}" "${target}" ONLY_IF_DIFFERENT)
        file(REMOVE "${target}.new")
    else()
        file(COPY_FILE "${sample}" "${target}.new" ONLY_IF_DIFFERENT)
        message(STATUS "Keeping the edited games list ${target}; the sample is beside it as "
                       "${target}.new")
    endif()
    if(record)
        file(COPY_FILE "${sample}" "${record}" ONLY_IF_DIFFERENT)
    endif()
endfunction()
