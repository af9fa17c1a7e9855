// usage: node spdx-lists.cjs FILE PACKAGE=VERSION...
// Fails unless FILE is an SPDX 2.3 JSON document that describes cmmdc and
// says that it contains each package at its version, and nothing else.
'use strict';
const fs = require('fs');
const [file, ...wanted] = process.argv.slice(2);
const fail = (why) => {
  console.error(`${file}: ${why}`);
  process.exit(1);
};
const doc = JSON.parse(fs.readFileSync(file, 'utf8'));
if (doc.spdxVersion !== 'SPDX-2.3' || doc.dataLicense !== 'CC0-1.0') fail('not SPDX 2.3');
if (!/^urn:uuid:[0-9a-f-]{36}$/.test(doc.documentNamespace)) fail(`namespace ${doc.documentNamespace}`);
if (!/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ$/.test(doc.creationInfo.created)) fail('no creation time');
const byId = new Map(doc.packages.map((p) => [p.SPDXID, p]));
const described = doc.relationships.filter((r) => r.relationshipType === 'DESCRIBES');
if (described.length !== 1 || byId.get(described[0].relatedSpdxElement)?.name !== 'cmmdc') fail('does not describe cmmdc');
const contained = doc.relationships
  .filter((r) => r.spdxElementId === 'SPDXRef-cmmdc' && r.relationshipType === 'CONTAINS')
  .map((r) => byId.get(r.relatedSpdxElement))
  .map((p) => `${p.name}=${p.versionInfo}`)
  .sort();
if (JSON.stringify(contained) !== JSON.stringify([...wanted].sort()))
  fail(`cmmdc contains ${contained.join(', ')}, not ${wanted.join(', ')}`);
console.log(`${file}: SPDX 2.3, cmmdc contains ${contained.join(', ')}`);
