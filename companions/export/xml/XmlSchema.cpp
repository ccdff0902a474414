/*
 * Holds the XML export's schema as text in the program and gives it out as bytes.
 * XmlJob::writeSchemaFile writes them unchanged as the second file of an export, so the text
 * describes exactly what XmlJob writes, and the two have to change together.
 */
#include "companions/export/xml/XmlSchema.h"

namespace zentyr {

// Several rules of XmlJob are mirrored in the text. The ValueType names are the ones typeName
// returns, Null may be left off because it defaults to false, and Record and Level are positive
// because both count from 1. An Area takes fields, cross-tabs and subreports in any order, since
// an area with subreports writes them section by section. ReportFooter may repeat, since two kinds
// of footer share that element. Subreport extends Report, so it nests the same content under a
// name.
std::string_view xmlExportSchema()
{
    // The text of docs/xml-export.xsd, byte for byte; a test holds the two the same.
    static constexpr char schema[] = R"xsd(<?xml version="1.0" encoding="UTF-8"?>
<!-- The form of the XML export: a report's records and groups, nested as the report groups them. -->
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" elementFormDefault="qualified">
  <xs:simpleType name="ValueType">
    <xs:restriction base="xs:string">
      <xs:enumeration value="number"/>
      <xs:enumeration value="currency"/>
      <xs:enumeration value="boolean"/>
      <xs:enumeration value="date"/>
      <xs:enumeration value="time"/>
      <xs:enumeration value="dateTime"/>
      <xs:enumeration value="string"/>
      <xs:enumeration value="other"/>
    </xs:restriction>
  </xs:simpleType>
  <xs:complexType name="Field">
    <xs:simpleContent>
      <xs:extension base="xs:string">
        <xs:attribute name="Name" type="xs:string" use="required"/>
        <xs:attribute name="Type" type="ValueType" use="required"/>
        <xs:attribute name="Null" type="xs:boolean" default="false"/>
      </xs:extension>
    </xs:simpleContent>
  </xs:complexType>
  <!-- A cross-tab or OLAP grid: its lines, the column headings first, then each row with its headings. -->
  <xs:complexType name="CrossTab">
    <xs:sequence>
      <xs:element name="Row" minOccurs="0" maxOccurs="unbounded">
        <xs:complexType>
          <xs:sequence>
            <xs:element name="Cell" type="xs:string" minOccurs="0" maxOccurs="unbounded"/>
          </xs:sequence>
        </xs:complexType>
      </xs:element>
    </xs:sequence>
    <xs:attribute name="Name" type="xs:string" use="required"/>
  </xs:complexType>
  <xs:complexType name="Area">
    <xs:choice minOccurs="0" maxOccurs="unbounded">
      <xs:element name="Field" type="Field"/>
      <xs:element name="CrossTab" type="CrossTab"/>
      <xs:element name="Subreport" type="Subreport"/>
    </xs:choice>
  </xs:complexType>
  <xs:complexType name="Details">
    <xs:complexContent>
      <xs:extension base="Area">
        <xs:attribute name="Record" type="xs:positiveInteger" use="required"/>
      </xs:extension>
    </xs:complexContent>
  </xs:complexType>
  <xs:group name="Body">
    <xs:choice>
      <xs:element name="Details" type="Details"/>
      <xs:element name="Group" type="Group"/>
    </xs:choice>
  </xs:group>
  <xs:complexType name="Group">
    <xs:sequence>
      <xs:element name="GroupHeader" type="Area" minOccurs="0" maxOccurs="unbounded"/>
      <xs:group ref="Body" minOccurs="0" maxOccurs="unbounded"/>
      <xs:element name="GroupFooter" type="Area" minOccurs="0" maxOccurs="unbounded"/>
    </xs:sequence>
    <xs:attribute name="Level" type="xs:positiveInteger" use="required"/>
  </xs:complexType>
  <xs:complexType name="Report">
    <xs:sequence>
      <xs:element name="ReportHeader" type="Area" minOccurs="0" maxOccurs="unbounded"/>
      <xs:group ref="Body" minOccurs="0" maxOccurs="unbounded"/>
      <xs:element name="ReportFooter" type="Area" minOccurs="0" maxOccurs="unbounded"/>
    </xs:sequence>
  </xs:complexType>
  <xs:complexType name="Subreport">
    <xs:complexContent>
      <xs:extension base="Report">
        <xs:attribute name="Name" type="xs:string" use="required"/>
      </xs:extension>
    </xs:complexContent>
  </xs:complexType>
  <xs:element name="Report" type="Report"/>
</xs:schema>
)xsd";
    // The array ends with the literal's terminating zero, which must not reach the file, hence the
    // 1 taken off. The array is static, so the view stays valid after the return.
    return {schema, sizeof schema - 1};
}

} // namespace zentyr
