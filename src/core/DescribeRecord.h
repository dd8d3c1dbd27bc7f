#pragma once

// Field tables for the game's records, for records and enumerations longer than the
// preprocessor lists of Boost.Describe take (about fifty names at a time). The names are
// given in parenthesised groups, in declaration order; each group may hold up to forty
// names. The result is the same description BOOST_DESCRIBE_STRUCT and
// BOOST_DESCRIBE_NESTED_ENUM give, so `describe_members` and `describe_enumerators` walk
// every group in order.

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#define VOQ_DESCRIBE_PP_EXPAND(...) __VA_ARGS__
#define VOQ_DESCRIBE_MEMBER_GROUP(C, group) BOOST_DESCRIBE_PP_FOR_EACH(BOOST_DESCRIBE_MEMBER_IMPL, C, VOQ_DESCRIBE_PP_EXPAND group)
#define VOQ_DESCRIBE_ENUM_GROUP(E, group) BOOST_DESCRIBE_PP_FOR_EACH(BOOST_DESCRIBE_ENUM_ENTRY, E, VOQ_DESCRIBE_PP_EXPAND group)

#define VOQ_DESCRIBE_RECORD_BEGIN(C)                                                                    \
    static_assert(std::is_class<C>::value, "VOQ_DESCRIBE_RECORD should only be used with class types"); \
    BOOST_DESCRIBE_MAYBE_UNUSED BOOST_DESCRIBE_BASES(C)                                                 \
    BOOST_DESCRIBE_MAYBE_UNUSED BOOST_DESCRIBE_PROTECTED_MEMBERS(C)                                     \
    BOOST_DESCRIBE_MAYBE_UNUSED BOOST_DESCRIBE_PRIVATE_MEMBERS(C)                                       \
    BOOST_DESCRIBE_MAYBE_UNUSED inline auto boost_public_member_descriptor_fn(C**) {                    \
        return boost::describe::detail::member_descriptor_fn_impl<boost::describe::mod_public>(0

#define VOQ_DESCRIBE_RECORD_END() \
    );                            \
    }

/// Public fields of a record without bases, in two or three groups.
#define VOQ_DESCRIBE_RECORD2(C, g1, g2) \
    VOQ_DESCRIBE_RECORD_BEGIN(C) VOQ_DESCRIBE_MEMBER_GROUP(C, g1) VOQ_DESCRIBE_MEMBER_GROUP(C, g2) VOQ_DESCRIBE_RECORD_END()
#define VOQ_DESCRIBE_RECORD3(C, g1, g2, g3) \
    VOQ_DESCRIBE_RECORD_BEGIN(C)            \
    VOQ_DESCRIBE_MEMBER_GROUP(C, g1) VOQ_DESCRIBE_MEMBER_GROUP(C, g2) VOQ_DESCRIBE_MEMBER_GROUP(C, g3) VOQ_DESCRIBE_RECORD_END()

/// An enumeration declared inside a class, with its names in three groups.
#define VOQ_DESCRIBE_NESTED_ENUM3(E, g1, g2, g3)                                                                                  \
    static_assert(std::is_enum<E>::value, "VOQ_DESCRIBE_NESTED_ENUM3 should only be used with enums");                            \
    BOOST_DESCRIBE_MAYBE_UNUSED friend BOOST_DESCRIBE_ENUM_BEGIN(E) VOQ_DESCRIBE_ENUM_GROUP(E, g1) VOQ_DESCRIBE_ENUM_GROUP(E, g2) \
        VOQ_DESCRIBE_ENUM_GROUP(E, g3) BOOST_DESCRIBE_ENUM_END(E)
