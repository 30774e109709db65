package etiquetas.qr;

import java.io.IOException;
import java.io.StringReader;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import javax.xml.XMLConstants;
import javax.xml.parsers.DocumentBuilder;
import javax.xml.parsers.DocumentBuilderFactory;
import javax.xml.parsers.ParserConfigurationException;
import org.w3c.dom.Document;
import org.w3c.dom.Element;
import org.w3c.dom.Node;
import org.xml.sax.ErrorHandler;
import org.xml.sax.InputSource;
import org.xml.sax.SAXException;
import org.xml.sax.SAXParseException;

/**
 * The request the label program writes to tmp/qr.xml:
 *
 * <pre>
 * &lt;qrcode&gt;
 * &lt;pack&gt;
 *    &lt;codigo&gt;123&lt;/codigo&gt;
 *    &lt;destino&gt;C:\\App\\tmp\\&lt;/destino&gt;
 * &lt;/pack&gt;
 * &lt;/qrcode&gt;
 * </pre>
 *
 * Windows-1252 text without an XML declaration. The destination has its backslashes
 * doubled; they are undone here. The whole file is parsed before anything is written, so a
 * request that is not well-formed XML yields no picture at all. The label program nests
 * elements three deep; a request nested deeper is refused as unreadable, while it is read,
 * before its depth can cost anything.
 */
final class Request {
  /** One pack element: its code exactly as written, and its destination folder, if any. */
  record Pack(String code, String destination) {}

  static final class Unreadable extends Exception {
    private static final long serialVersionUID = 1L;

    Unreadable(String message, Throwable cause) {
      super(message, cause);
    }
  }

  /** The depth of the label program's requests: qrcode, pack, codigo or destino. */
  static final int MAX_DEPTH = 3;

  private Request() {}

  static List<Pack> read(Path file) throws Unreadable {
    final byte[] bytes;
    try {
      bytes = Files.readAllBytes(file);
    } catch (IOException e) {
      throw new Unreadable("cannot read " + file, e);
    }
    return parse(fromWindows1252(bytes));
  }

  static List<Pack> parse(String text) throws Unreadable {
    final Document document;
    try {
      document = newBuilder().parse(new InputSource(new StringReader(text)));
    } catch (SAXException | IOException e) {
      throw new Unreadable("the request is not well-formed: " + e.getMessage(), e);
    }
    final Element root = document.getDocumentElement();
    if (!"qrcode".equals(root.getTagName())) {
      throw new Unreadable(
          "the request's root element is <" + root.getTagName() + ">, not <qrcode>", null);
    }
    final List<Pack> packs = new ArrayList<>();
    for (Node n = root.getFirstChild(); n != null; n = n.getNextSibling()) {
      if (n instanceof Element pack && "pack".equals(pack.getTagName())) {
        final String destination = childText(pack, "destino");
        packs.add(new Pack(childText(pack, "codigo"),
            destination == null ? null : destination.replace("\\\\", "\\")));
      }
    }
    return packs;
  }

  /** The text of the first child element of that name, or null when there is none. */
  private static String childText(Element parent, String name) {
    for (Node n = parent.getFirstChild(); n != null; n = n.getNextSibling()) {
      if (n instanceof Element e && name.equals(e.getTagName())) {
        return e.getTextContent();
      }
    }
    return null;
  }

  /**
   * A parser that reads nothing but the text it is given: a DOCTYPE is refused outright, so
   * no entity, internal or external, is ever declared or expanded, and no DTD, schema or
   * XInclude is fetched.
   */
  private static DocumentBuilder newBuilder() throws Unreadable {
    try {
      final DocumentBuilderFactory f = DocumentBuilderFactory.newInstance();
      f.setFeature("http://apache.org/xml/features/disallow-doctype-decl", true);
      f.setFeature("http://xml.org/sax/features/external-general-entities", false);
      f.setFeature("http://xml.org/sax/features/external-parameter-entities", false);
      f.setFeature("http://apache.org/xml/features/nonvalidating/load-external-dtd", false);
      f.setFeature(XMLConstants.FEATURE_SECURE_PROCESSING, true);
      f.setAttribute(XMLConstants.ACCESS_EXTERNAL_DTD, "");
      f.setAttribute(XMLConstants.ACCESS_EXTERNAL_SCHEMA, "");
      f.setAttribute(
          "http://www.oracle.com/xml/jaxp/properties/maxElementDepth", Integer.toString(MAX_DEPTH));
      f.setXIncludeAware(false);
      f.setExpandEntityReferences(false);
      f.setNamespaceAware(false);
      f.setValidating(false);
      final DocumentBuilder b = f.newDocumentBuilder();
      b.setEntityResolver((publicId, systemId) -> {
        throw new SAXException("external entity refused: " + systemId);
      });
      b.setErrorHandler(new ErrorHandler() {
        @Override
        public void warning(SAXParseException e) {}

        @Override
        public void error(SAXParseException e) throws SAXException {
          throw e;
        }

        @Override
        public void fatalError(SAXParseException e) throws SAXException {
          throw e;
        }
      });
      return b;
    } catch (ParserConfigurationException | IllegalArgumentException e) {
      throw new Unreadable("no safe XML parser available", e);
    }
  }

  // Windows-1252 bytes 0x80 to 0x9F; 0 marks the five the code page leaves undefined, which
  // read as the C1 control of the same value, as the label program reads them.
  private static final char[] HIGH = {0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D,
      0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

  static String fromWindows1252(byte[] bytes) {
    final StringBuilder s = new StringBuilder(bytes.length);
    for (byte b : bytes) {
      final int u = b & 0xFF;
      s.append(u >= 0x80 && u <= 0x9F && HIGH[u - 0x80] != 0 ? HIGH[u - 0x80] : (char) u);
    }
    return s.toString();
  }
}
