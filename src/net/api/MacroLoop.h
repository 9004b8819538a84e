#pragma once

// Bounded preprocessor loops over a macro's variadic entries (up to 64 entries).
// KESTROM_FOR_EACH(m, ctx, a, b, c)       gives m(ctx, a) m(ctx, b) m(ctx, c)
// KESTROM_FOR_EACH_LIST(m, ctx, a, b, c)  gives m(ctx, a), m(ctx, b), m(ctx, c)

#define KESTROM_LOOP_PARENS ()
#define KESTROM_LOOP_EXPAND(...) KESTROM_LOOP_EXPAND3(KESTROM_LOOP_EXPAND3(__VA_ARGS__))
#define KESTROM_LOOP_EXPAND3(...) KESTROM_LOOP_EXPAND2(KESTROM_LOOP_EXPAND2(__VA_ARGS__))
#define KESTROM_LOOP_EXPAND2(...) KESTROM_LOOP_EXPAND1(KESTROM_LOOP_EXPAND1(__VA_ARGS__))
#define KESTROM_LOOP_EXPAND1(...) KESTROM_LOOP_EXPAND0(KESTROM_LOOP_EXPAND0(__VA_ARGS__))
#define KESTROM_LOOP_EXPAND0(...) KESTROM_LOOP_EXPANDZ(KESTROM_LOOP_EXPANDZ(__VA_ARGS__))
#define KESTROM_LOOP_EXPANDZ(...) __VA_ARGS__

#define KESTROM_FOR_EACH(macro, ctx, ...) \
    __VA_OPT__(KESTROM_LOOP_EXPAND(KESTROM_FOR_EACH_STEP(macro, ctx, __VA_ARGS__)))
#define KESTROM_FOR_EACH_STEP(macro, ctx, first, ...) \
    macro(ctx, first) __VA_OPT__(KESTROM_FOR_EACH_AGAIN KESTROM_LOOP_PARENS(macro, ctx, __VA_ARGS__))
#define KESTROM_FOR_EACH_AGAIN() KESTROM_FOR_EACH_STEP

#define KESTROM_FOR_EACH_LIST(macro, ctx, ...) \
    __VA_OPT__(KESTROM_LOOP_EXPAND(KESTROM_FOR_EACH_LIST_STEP(macro, ctx, __VA_ARGS__)))
#define KESTROM_FOR_EACH_LIST_STEP(macro, ctx, first, ...) \
    macro(ctx, first) __VA_OPT__(, KESTROM_FOR_EACH_LIST_AGAIN KESTROM_LOOP_PARENS(macro, ctx, __VA_ARGS__))
#define KESTROM_FOR_EACH_LIST_AGAIN() KESTROM_FOR_EACH_LIST_STEP
