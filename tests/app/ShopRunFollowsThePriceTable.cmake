# The shop job buys the cheapest light sold for gold at the price the shop's table gives it: the
# prices are read from the table in the game's source, so a change of the table changes what
# the test expects. A purse of exactly that price buys the light and leaves no gold; a purse one
# short shows the not-enough popup and keeps the gold.
#   cmake -DLUMIVAR=<host> -DPRICE_TABLE=<ShopLayerPurchases.cpp> -DDATA_HOME=<folder> -P ...

include(${CMAKE_CURRENT_LIST_DIR}/HostTrace.cmake)

file(READ "${PRICE_TABLE}" source)
if(NOT source MATCHES "kLightPrices\\[[^]]*\\] = {([^;]*)};")
  message(FATAL_ERROR "${PRICE_TABLE} has no table kLightPrices")
endif()
string(REGEX MATCHALL "{ *[0-9]+ *, *[0-9]+ *}" entries "${CMAKE_MATCH_1}")
set(light 0)
set(cheapest 0)
set(price 0)
foreach(entry ${entries})
  math(EXPR light "${light} + 1")
  string(REGEX MATCH "{ *([0-9]+)" gold "${entry}")
  set(gold ${CMAKE_MATCH_1})
  if(gold GREATER 0 AND (cheapest EQUAL 0 OR gold LESS price))
    set(cheapest ${light})
    set(price ${gold})
  endif()
endforeach()
if(cheapest EQUAL 0)
  message(FATAL_ERROR "the table sells no light for gold")
endif()

host_trace(trace "${LUMIVAR}" "${DATA_HOME}/enough" shop ${price})
math(EXPR short "${price} - 1")
foreach(text "light ${cheapest} chosen, the cheapest for gold: tap its price, ${price} gold"
             "analytics: buy light0${cheapest} amount 1 price ${price}"
             "after: cards 0, balls 0, diamonds 0, gold 0; play light ${cheapest}")
  string(FIND "${trace}" "${text}" at)
  if(at EQUAL -1)
    host_trace_fail("${trace}" "with ${price} gold the trace never shows \"${text}\"")
  endif()
endforeach()

host_trace(trace "${LUMIVAR}" "${DATA_HOME}/short" shop ${short})
foreach(text "not enough gold: the not-enough popup shows" "after: cards 0, balls 0, diamonds 0, gold ${short}; play light 1")
  string(FIND "${trace}" "${text}" at)
  if(at EQUAL -1)
    host_trace_fail("${trace}" "with ${short} gold the trace never shows \"${text}\"")
  endif()
endforeach()
